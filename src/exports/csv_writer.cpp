// CSV as RFC 4180 has it: a header line of the fields' names, one line per minimum, CR LF after
// each line, a field in double quotes (and a quote in it doubled) only where it holds a comma, a
// quote or a line end: the star's name alone can.
#include <algorithm>
#include <string>
#include <vector>

#include "exports/record_writer.h"

namespace nokturn::exports {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// A name of nine bytes of the code page is at most 27 bytes of UTF-8, twice that when every one
// is a quote, and its two quotes.
constexpr std::size_t kMostNameBytes = 2 * 3 * catalog::kNameLength + 2;

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

class CsvWriter : public RecordWriter {
 public:
  explicit CsvWriter(const ExportContext& context)
      : out_(context.out.text()),
        table_(context.table),
        fields_(FieldsOf(context.report)),
        runs_(RunsOf(fields_)),
        kept_(runs_, context.table.starCount()),
        line_(kMostNameBytes + fields_.size() * (kMostValueBytes + 1) + kLineEnd.size()) {}

  void Begin() override {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (i > 0) out_.push_back(',');
      out_.append(fields_[i].name);
    }
    out_.append(kLineEnd);
  }

  void Record(const MinimumRecord& record) override {
    const catalog::StarRecord& star = table_.star(record.starIndex);
    char* at = line_.data();
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      if (const std::string* kept = kept_.Find(r, record)) {
        at = std::copy(kept->begin(), kept->end(), at);
        continue;
      }
      char* const from = at;
      for (std::size_t i = runs_[r].begin; i < runs_[r].end; ++i) {
        if (i > 0) *at++ = ',';
        if (fields_[i].kind == FieldKind::kName) {
          const std::string name = CsvField(ExportName(star.name));
          at = std::copy(name.begin(), name.end(), at);
        } else if (char* end = fields_[i].put(at, record, star)) {
          at = end;
        }
      }
      kept_.Keep(r, record, std::string_view(from, static_cast<std::size_t>(at - from)));
    }
    *at++ = '\r';
    *at++ = '\n';
    out_.append(line_.data(), at);
  }

  void End() override {}

 private:
  std::string& out_;
  const catalog::StarTable& table_;
  const std::vector<RecordField>& fields_;
  std::vector<FieldRun> runs_;
  KeptRuns kept_;
  std::vector<char> line_;  // room for a record at its longest
};

}  // namespace

std::unique_ptr<RecordWriter> MakeCsvWriter(const ExportContext& context) {
  return std::make_unique<CsvWriter>(context);
}

}  // namespace nokturn::exports
