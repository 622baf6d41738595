// The batch tool's report port: writes the report to a file descriptor, with CR LF line ends in
// the report's own Kamenický bytes (raw) or as UTF-8 with LF line ends. Buffered; a failed
// write aborts the report and is kept for the caller.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "reports/report_port.h"

namespace nokturn::cli {

enum class OutputForm { kUtf8, kRaw };

class OutputPort : public reports::ReportPort {
 public:
  OutputPort(int fd, OutputForm form);
  ~OutputPort() override;
  OutputPort(const OutputPort&) = delete;
  OutputPort& operator=(const OutputPort&) = delete;

  void ReportSink(std::string_view chunk) override;
  bool ReportAborted() const override { return writeError_ != 0; }
  bool DrainKeyboard(std::uint8_t) override { return false; }  // no keyboard: nothing ends it early

  // Writes what is buffered; false (and writeError() set) when writing failed.
  bool Flush();
  int writeError() const { return writeError_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  // The output bytes of one report byte: at most three (a UTF-8 character of the code page, or
  // CR LF).
  struct Form {
    char bytes[3];
    std::uint8_t length;
  };

  int fd_;
  std::array<Form, 256> forms_{};
  std::array<bool, 256> same_{};  // the byte is written as itself
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int writeError_ = 0;
};

}  // namespace nokturn::cli
