// Printing. A PrintPort takes the bytes of one print job; PrinterJob is the real one: the file or
// device named by NOKTURN_PRINTER (default /dev/lp0), opened for appending, or, when the value
// begins with "|", a command run by the shell that gets the job on its standard input.
//
// A missing file is created, a missing device is an error. Writes never block for long: a file
// or device that takes no bytes for the timeout, or cannot be opened, is a failed write.
//
// A command gets the whole job once it is complete, and has printed it when it has read all of
// it and exited with status 0 within the timeout; what it leaves running after such an exit (a
// spooler's work) is its own. It runs in a session of its own, without the terminal and with its
// output going to /dev/null, so that it cannot disturb the screen, and it never outlives this
// program, however the program ends. A command that ends otherwise, or is still running when the
// time is up, is a failed job.
//
// On a failure the critical-error prompt decides: Retry opens the destination again if it must
// and sends the unsent bytes once more (a command still running gets the timeout once more, one
// that has ended is run again with the whole job); Cancel ends the job, and the command with
// whatever it started, and nothing more of it is sent. A failed job leaves nothing behind.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "system/file_descriptor.h"

namespace nokturn::editor {

class PrintPort {
 public:
  virtual ~PrintPort() = default;
  // Sends bytes; false once the job is cancelled.
  virtual bool send(std::string_view bytes) = 0;
  // Ends the job (after the last send); false when it was cancelled.
  virtual bool finish() = 0;
};

// The critical-error prompt: shown when the printer fails; true means Retry, false Cancel.
// Without one every failure cancels the job.
using PrinterErrorPrompt = std::function<bool(const std::string& destination)>;

// The destination from NOKTURN_PRINTER, or /dev/lp0.
std::string PrinterDestination();

// How long a file or device may take no bytes, and how long a command has, from its start or a
// Retry, to take the whole job and exit: the longest the program stays busy with a command
// before the prompt. lp, lpr and a filter in front of them are done in well under a second; a
// command that needs longer can copy the job to a file and go on with it in the background.
inline constexpr std::chrono::seconds kPrinterTimeout{5};

class PrintCommand;  // one run of a print command

class PrinterJob : public PrintPort {
 public:
  explicit PrinterJob(PrinterErrorPrompt prompt, std::string destination = PrinterDestination(),
                      std::chrono::milliseconds timeout = kPrinterTimeout);
  ~PrinterJob() override;
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  bool send(std::string_view bytes) override;
  bool finish() override;
  bool cancelled() const { return cancelled_; }

 private:
  bool open();
  void close();
  bool writeAll(std::string_view bytes);  // false on any failure
  bool flushPending();
  bool isCommand() const;
  bool finishCommand();

  bool retry();  // asks the prompt
  PrinterErrorPrompt prompt_;
  std::string destination_;
  std::chrono::milliseconds timeout_;
  std::string pending_;  // for a command, the whole job
  system::FileDescriptor fd_;
  std::unique_ptr<PrintCommand> command_;
  bool cancelled_ = false;
};

}  // namespace nokturn::editor
