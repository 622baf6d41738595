// The terminfo description of the terminal, through ncursesw's terminfo layer. Kept apart
// because <term.h> defines every capability name as a macro.
#pragma once

#include <string>

namespace nokturn::toolkit {

// Loads the description of terminal type `term` for output on fd. False, with a message, when
// terminfo does not know the type.
bool LoadTerminfo(const char* term, int fd, std::string& error);
void UnloadTerminfo();

// A string capability as terminfo has it (nullptr when absent), e.g. "kDC5"; for key tables.
const char* TerminfoString(const char* name);
// A string capability ready to write: padding applied, parameters filled in; empty when absent.
std::string TerminfoOutput(const char* name);
std::string TerminfoOutput(const char* name, int p1);
std::string TerminfoOutput(const char* name, int p1, int p2);
int TerminfoNumber(const char* name);  // -1 when absent
bool TerminfoFlag(const char* name);

}  // namespace nokturn::toolkit
