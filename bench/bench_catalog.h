// The catalog the benchmarks work on: the bundled katal.dat (found beside the benchmark binary)
// repeated to 1000 lines, every copy after the first with its own designation, so that the
// star names stay distinct.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_reader.h"
#include "catalog/star_table.h"
#include "reports/report_port.h"
#include "system/program_files.h"

namespace nokturn::bench {

inline std::vector<std::string> BundledCatalogLines() {
  std::ifstream file(system::ProgramDir() + "katal.dat", std::ios::binary);
  if (!file) throw std::runtime_error("katal.dat is not beside the benchmark");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// `count` catalog lines, CR LF after each.
inline std::string CatalogText(int count) {
  const std::vector<std::string> lines = BundledCatalogLines();
  std::string text;
  for (int i = 0; i < count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i) % lines.size();
    std::string line = lines[k];
    if (static_cast<std::size_t>(i) >= lines.size()) {
      char designation[8];
      std::snprintf(designation, sizeof designation, "V%-3d", i % 1000);
      line.replace(0, 4, designation, 4);  // columns 1-4; the constellation stays
    }
    text += line;
    text += "\r\n";
  }
  return text;
}

// The first `count` lines of CatalogText read into `table`; throws unless every one gave a star.
inline void LoadBenchmarkCatalog(catalog::StarTable& table, int count) {
  catalog::LoadCatalogBytes(table, CatalogText(count));
  if (table.starCount() != count) throw std::runtime_error("the benchmark catalog did not load whole");
}

// A file in /tmp holding `text`, removed with the object; its path is empty when none could be
// made.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view text) {
    char pattern[] = "/tmp/nokturn-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return;
    close(fd);
    path_ = pattern;
    std::ofstream(path_, std::ios::binary) << text;
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A report port that keeps the text in one buffer reserved beforehand, so that the benchmarks
// measure the reports and not the growth of a recorder.
class BufferPort : public reports::ReportPort {
 public:
  explicit BufferPort(std::size_t capacity) { text_.reserve(capacity); }

  void ReportSink(std::string_view chunk) override {
    text_.append(chunk);
    ++chunks_;
  }
  bool ReportAborted() const override { return false; }
  bool DrainKeyboard(std::uint8_t) override { return false; }

  void Clear() {
    text_.clear();
    chunks_ = 0;
  }
  const std::string& text() const { return text_; }
  long chunks() const { return chunks_; }

 private:
  std::string text_;
  long chunks_ = 0;
};

}  // namespace nokturn::bench
