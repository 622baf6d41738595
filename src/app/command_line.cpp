/*
 * Turns the program's arguments into a CommandLine and then into the path of one catalog file.
 * ReadCommandLine notes what was asked for and looks at the disk just to tell an existing file's
 * path from a switch; CatalogPath later does the search. The syntax and version texts are string
 * literals, so their views stay valid for the whole run.
 */
#include "app/command_line.h"

#include <sys/stat.h>

#include "system/program_files.h"
#include "text/ascii_case.h"

namespace nokturn::app {

namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

bool NamesAFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  for (const std::string& raw : arguments) {
    const std::string argument = text::UpperCaseAscii(raw);
    const char first = argument.empty() ? '\0' : argument.front();
    const bool hasSlash = raw.find('/') != std::string::npos;
    bool asksForSyntax = false;
    if (argument == "--VERSION") {
      result.showVersion = true;
      return result;
    }
    if (argument == "-CS") result.installFont = false;
    // This test comes before the one for a leading "/", so an existing "/katal.dat" is taken as a
    // path though it has no second "/".
    if (first != '-' && hasSlash && NamesAFile(raw)) {
      result.path = raw;
    } else if (first == '/') {
      // "/?" and "/h" are switches; with a second "/" it is a path, even of nothing.
      asksForSyntax = raw.find('/', 1) == std::string::npos;
      if (!asksForSyntax) result.path = raw;
    } else if (first != '-') {
      result.fileName = argument;
      result.fileNamed = true;
      result.path.clear();
    }
    // The count is tested at the end of each pass, so with three arguments a leading "--version"
    // still wins, while one in second place is not reached.
    if (arguments.size() > 2 || asksForSyntax) {
      result.showSyntax = true;
      return result;
    }
  }
  return result;
}

std::string CatalogPath(const CommandLine& commandLine, const std::string& programDir, const std::string& workingDir) {
  if (!commandLine.path.empty()) return commandLine.path;
  const std::string beside = system::FindProgramFile(programDir, commandLine.fileName);
  // The default name is returned even when the file is missing; the working directory is searched
  // just for a name that was typed.
  if (!commandLine.fileNamed || Exists(beside)) return beside;
  const std::string here = system::FindFileIgnoringCase(workingDir + commandLine.fileName);
  return Exists(here) ? here : beside;
}

std::string_view SyntaxText() {
  return "Predpoved minim promennych zakrytovych dvojhvezd.\r\n"
         "\r\n"
         "Syntaxe: NOKTURN.EXE [datovy soubor] [-CS]\r\n"
         "  datovy soubor   Soubor s daty hvezd, implicitne KATAL.DAT\r\n"
         "  -CS             Bez instalace ceskeho fontu\r\n";
}

std::string_view VersionText() { return "nokturn " NOKTURN_VERSION "\n"; }

}  // namespace nokturn::app
