#include "app/command_line.h"

#include "catalog/star_names.h"

namespace nokturn::app {

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  for (const std::string& raw : arguments) {
    const std::string argument = catalog::UpperCaseAscii(raw);
    if (argument == "-CS") result.installFont = false;
    const char first = argument.empty() ? '\0' : argument.front();
    if (first != '-' && first != '/') result.fileName = argument;
    if (arguments.size() > 2 || first == '/') {
      result.showSyntax = true;
      return result;
    }
  }
  return result;
}

std::string_view SyntaxText() {
  return "Predpoved minim promennych zakrytovych dvojhvezd.\r\n"
         "\r\n"
         "Syntaxe: NOKTURN.EXE [datovy soubor] [-CS]\r\n"
         "  datovy soubor   Soubor s daty hvezd, implicitne KATAL.DAT\r\n"
         "  -CS             Bez instalace ceskeho fontu\r\n";
}

}  // namespace nokturn::app
