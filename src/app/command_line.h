// The command line of the full-screen program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nokturn::app {

// What the command line asks for. With showSyntax set the program prints SyntaxText(), with
// showVersion VersionText(), and ends with exit code 0 before it touches the screen; the other
// fields are then meaningless.
struct CommandLine {
  bool installFont = true;
  std::string fileName = "katal.dat";  // sought in the program's directory
  bool fileNamed = false;              // fileName comes from the arguments
  std::string path;                    // a catalog named by its path, as typed; it wins over fileName
  bool showSyntax = false;
  bool showVersion = false;
};

// Reads the arguments (without the program name). Each argument is upper-cased (a-z only) and
// handled in turn: "-CS" switches the font off; an argument holding a "/" that names a file
// (not a directory) is that catalog, as typed; one beginning with "/" with no second "/" is a
// switch ("/?", "/h") and asks for the syntax text; one beginning with "/" with a second one is
// the catalog's path, as typed, even when no such file exists (start-up says so); one beginning
// with neither "-" nor "/" is a file name; other "-" arguments are ignored. Of the file names and
// paths the last one wins. More than two arguments, or a switch beginning with "/", ask for the
// syntax text as soon as the first argument is handled. "--version" (in any case) asks for the
// version where it stands, before the count of arguments is looked at.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The catalog file the command line names, for a program in `programDir` run in `workingDir`
// (both ending with "/"): the path when it names one; else the file name in the program's
// directory or else in the installed data directory (in any letter case,
// system::FindProgramFile); else, for a name from the arguments, the file of that name in the
// working directory; else the name in the program's directory, which start-up then finds missing.
std::string CatalogPath(const CommandLine& commandLine, const std::string& programDir, const std::string& workingDir);

// The five lines of the syntax text, plain ASCII, each ended by CR LF.
std::string_view SyntaxText();

// The one line of "--version".
std::string_view VersionText();

}  // namespace nokturn::app
