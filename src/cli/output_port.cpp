#include "cli/output_port.h"

#include <cstring>

#include "system/file_descriptor.h"
#include "text/code_page.h"

namespace nokturn::cli {

OutputPort::OutputPort(int fd, OutputForm form) : fd_(fd), buffer_(std::make_unique<char[]>(kBufferSize)) {
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    std::string bytes =
        form == OutputForm::kRaw ? std::string(1, byte) : text::Utf8FromKamenicky(std::string_view(&byte, 1));
    if (byte == '\r') bytes = form == OutputForm::kRaw ? "\r\n" : "\n";
    // A report holds no control byte but CR and tab unless a catalog name brings one: it is
    // written as the screen shows it, so that no control byte of a catalog reaches the terminal.
    if (form == OutputForm::kUtf8 && (b < 0x20 || b == 0x7F) && byte != '\r' && byte != '\t') {
      bytes.clear();
      text::AppendUtf8(bytes, text::ShownCharacter(static_cast<std::uint8_t>(b)));
    }
    Form& out = forms_[static_cast<std::size_t>(b)];
    out.length = static_cast<std::uint8_t>(bytes.copy(out.bytes, sizeof out.bytes));
    same_[static_cast<std::size_t>(b)] = bytes.size() == 1 && bytes[0] == byte;
  }
}

OutputPort::~OutputPort() { Flush(); }

void OutputPort::ReportSink(std::string_view chunk) {
  for (std::size_t from = 0; from < chunk.size() && writeError_ == 0; from += reports::kMaxChunk) {
    const std::string_view piece = chunk.substr(from, reports::kMaxChunk);
    if (used_ + piece.size() * sizeof(Form) > kBufferSize && !Flush()) return;
    char* out = buffer_.get() + used_;
    for (std::size_t i = 0; i < piece.size();) {
      std::size_t run = i;
      while (run < piece.size() && same_[static_cast<unsigned char>(piece[run])]) ++run;
      std::memcpy(out, piece.data() + i, run - i);
      out += run - i;
      if (run == piece.size()) break;
      const Form& form = forms_[static_cast<unsigned char>(piece[run])];
      std::memcpy(out, form.bytes, sizeof form.bytes);  // all three: there is room, the length counts
      out += form.length;
      i = run + 1;
    }
    used_ = static_cast<std::size_t>(out - buffer_.get());
  }
}

bool OutputPort::Flush() {
  if (writeError_ == 0) writeError_ = system::WriteAll(fd_, {buffer_.get(), used_});
  used_ = 0;
  return writeError_ == 0;
}

}  // namespace nokturn::cli
