// The command line of the full-screen program and the program's own directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nokturn::app {

// What the command line asks for. With showSyntax set the program prints SyntaxText() and ends
// with exit code 0 before it touches the screen; the other fields are then meaningless.
struct CommandLine {
  bool installFont = true;
  std::string fileName = "katal.dat";
  bool showSyntax = false;
};

// Reads the arguments (without the program name). Each argument is upper-cased (a-z only);
// "-CS" switches the font off, an argument beginning with neither "-" nor "/" is the catalog
// file name (the last one wins), other "-" arguments are ignored. More than two arguments, or an
// argument beginning with "/", ask for the syntax text as soon as the first argument is handled.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The five lines of the syntax text, plain ASCII, each ended by CR LF.
std::string_view SyntaxText();

// The directory of the running executable (from /proc/self/exe), ending with "/". Empty when the
// system does not tell.
std::string ProgramDir();

// `path` itself when a file of that name exists or its directory cannot be read; otherwise the
// path of the entry of the same directory whose name equals the last component of `path` apart
// from the case of the letters a-z (the lowest in byte order when several do), or `path`
// unchanged when there is none. File names of
// the program directory are looked up this way, since the command line upper-cases them.
std::string FindFileIgnoringCase(const std::string& path);

}  // namespace nokturn::app
