// The command line of the full-screen program.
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

}  // namespace nokturn::app
