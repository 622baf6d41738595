// The terminal's set-up and its undoing, on every way out: the driver's own close, process exit,
// SIGINT, SIGTERM, SIGHUP and SIGQUIT, a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL), and a
// stop (Ctrl+Z, SIGTSTP) after which the terminal is set up again. The set-up is a list of paired
// steps; the restore writes the undoing halves in reverse order and gives the terminal its shell
// modes back. The signal handlers write only bytes prepared beforehand, so they are safe to run
// at any moment; after restoring they chain to the handler that was there before, or re-raise
// the signal with its default action.
#pragma once

#include <termios.h>

#include <functional>
#include <string>
#include <vector>

namespace nokturn::toolkit {

// Adds a routine that runs whenever the terminal is given back to the shell by a signal, a
// crash, a stop or process exit (not when the driver merely closes, since the program may open
// it again). It must be async-signal-safe and idempotent. At most 8 routines.
void AddTerminalRestoreHook(void (*hook)());
// Adds a routine that runs after a stopped process continues and the terminal is set up again.
void AddTerminalResumeHook(void (*hook)());

struct TerminalModeStep {
  const char* purpose;
  std::string setUp;    // written in list order
  std::string restore;  // written in reverse order
};

// The steps for a terminal, from its terminfo strings ready to write (an empty string for a
// capability the terminal lacks).
std::vector<TerminalModeStep> TerminalModeSteps(const std::function<std::string(const char*)>& output);
std::string SetUpBytes(const std::vector<TerminalModeStep>& steps);
std::string RestoreBytes(const std::vector<TerminalModeStep>& steps);

// The program's terminal modes: no echo, no line editing, no signals and no flow control from
// the keyboard (Ctrl+C, Ctrl+Z, Ctrl+S and Ctrl+Q reach the program), CR not turned into LF,
// eight-bit bytes. Output processing stays as the shell had it.
termios ProgramMode(const termios& shell);

// Sets up the terminal at fd (shell: its modes now) and installs the handlers. False, with a
// message, when a terminal is set up already or the modes cannot be set.
bool BeginTerminalSession(int fd, const termios& shell, const std::vector<TerminalModeStep>& steps, std::string& error);
// Restores the terminal and puts the signal handlers back as they were.
void EndTerminalSession();
// Stops the process as the shell's Ctrl+Z would: restores the terminal, stops, and sets it up
// again when the process continues (TakeTerminalResumed then tells so).
void SuspendTerminalSession();

// A descriptor that becomes readable after a change of the terminal's size or a resume, to wake
// a poll; DrainTerminalWake empties it.
int TerminalWakeFd();
void DrainTerminalWake();
// Whether the terminal's size changed, or the process continued after a stop, since last asked.
bool TakeTerminalResized();
bool TakeTerminalResumed();

}  // namespace nokturn::toolkit
