// Printing. A PrintPort takes the bytes of one print job; PrinterJob is the real one: the file or
// device named by NOKTURN_PRINTER (default /dev/lp0), opened for appending, or, when the value
// begins with "|", a command run by the shell that gets the job on its standard input (its own
// output goes to /dev/null so that it cannot disturb the screen). A missing file is created, a
// missing device is an error. Writes never block for long:
// a destination that takes no bytes for the write timeout, cannot be opened, or breaks off (a
// command that exits before reading) is a failed write, and the critical-error prompt decides:
// Retry opens the destination again if it must and sends the unsent bytes once more, Cancel ends
// the job, and nothing more of it is sent. A failed job leaves nothing behind.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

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
// Without one installed every failure cancels the job.
using PrinterErrorPrompt = std::function<bool(const std::string& destination)>;
void SetPrinterErrorPrompt(PrinterErrorPrompt prompt);

// The destination from NOKTURN_PRINTER, or /dev/lp0.
std::string PrinterDestination();

class PrinterJob : public PrintPort {
 public:
  explicit PrinterJob(std::string destination = PrinterDestination(),
                      std::chrono::milliseconds writeTimeout = std::chrono::seconds(5));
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

  std::string destination_;
  std::chrono::milliseconds timeout_;
  std::string pending_;
  int fd_ = -1;
  bool cancelled_ = false;
};

}  // namespace nokturn::editor
