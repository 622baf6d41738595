// Where an export's bytes go. The writers hand over large pieces (their buffer when it fills, and
// what is left at the end); a sink that failed takes nothing more, and the export stops at the
// next night or minimum. StringExportSink keeps the bytes in memory.
#pragma once

#include <string>
#include <string_view>

namespace nokturn::exports {

class ExportSink {
 public:
  virtual ~ExportSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  virtual bool Failed() const = 0;
};

class StringExportSink : public ExportSink {
 public:
  void Write(std::string_view bytes) override { text_.append(bytes); }
  bool Failed() const override { return false; }

  const std::string& text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace nokturn::exports
