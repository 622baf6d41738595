/*
 * Wraps ncurses' terminfo calls so that callers get plain strings and numbers. A lookup finds the
 * raw capability, tiparm fills in its parameters, and tputs hands the bytes to a callback that
 * gathers them in a string instead of writing them. The lookups read curses' current terminal, so
 * LoadTerminfo has to succeed first.
 */
#include "toolkit/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

namespace nokturn::toolkit {
namespace {

// The string Collect appends to. tputs takes a plain function pointer and passes no context, so
// only one Padded call may run at a time.
std::string* collecting = nullptr;

int Collect(int ch) {
  collecting->push_back(static_cast<char>(ch));
  return ch;
}

std::string Padded(const char* value) {
  std::string out;
  if (value == nullptr) return out;
  collecting = &out;
  tputs(value, 1, Collect);
  collecting = nullptr;
  return out;
}

}  // namespace

bool LoadTerminfo(const char* term, int fd, std::string& error) {
  int result = 0;
  if (setupterm(term, fd, &result) != OK) {
    error = result == -1 ? "the terminfo database cannot be found"
                         : std::string("the terminal type \"") + term + "\" is not known to terminfo";
    return false;
  }
  return true;
}

void UnloadTerminfo() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

const char* TerminfoString(const char* name) {
  char* value = tigetstr(name);
  // tigetstr returns -1 for a name that is no string capability and null for an absent one; both
  // become nullptr.
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

std::string TerminfoOutput(const char* name) { return Padded(TerminfoString(name)); }

std::string TerminfoOutput(const char* name, int p1) {
  const char* value = TerminfoString(name);
  return value == nullptr ? std::string() : Padded(tiparm(value, p1));
}

std::string TerminfoOutput(const char* name, int p1, int p2) {
  const char* value = TerminfoString(name);
  return value == nullptr ? std::string() : Padded(tiparm(value, p1, p2));
}

int TerminfoNumber(const char* name) {
  const int value = tigetnum(name);
  return value < 0 ? -1 : value;
}

bool TerminfoFlag(const char* name) { return tigetflag(name) > 0; }

}  // namespace nokturn::toolkit
