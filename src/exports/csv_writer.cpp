// CSV as RFC 4180 has it: a header line of the fields' names, one line per minimum, CR LF after
// each line, a field in double quotes (and a quote in it doubled) only where it holds a comma, a
// quote or a line end: the star's name alone can.
#include <string>
#include <vector>

#include "exports/record_writer.h"

namespace nokturn::exports {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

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
        names_(static_cast<std::size_t>(context.table.starCount()) + 1) {}

  void Begin() override {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (i > 0) out_.push_back(',');
      out_.append(fields_[i].name);
    }
    out_.append(kLineEnd);
  }

  void Record(const MinimumRecord& record) override {
    const catalog::StarRecord& star = table_.star(record.starIndex);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (i > 0) out_.push_back(',');
      if (fields_[i].kind == FieldKind::kName) {
        out_.append(NameOf(record.starIndex, star));
      } else {
        fields_[i].append(out_, record, star);
      }
    }
    out_.append(kLineEnd);
  }

  void End() override {}

 private:
  // Each star's name is made once per export.
  const std::string& NameOf(int index, const catalog::StarRecord& star) {
    std::string& name = names_[static_cast<std::size_t>(index)];
    if (name.empty()) name = CsvField(ExportName(star.name));
    return name;
  }

  std::string& out_;
  const catalog::StarTable& table_;
  const std::vector<RecordField>& fields_;
  std::vector<std::string> names_;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeCsvWriter(const ExportContext& context) {
  return std::make_unique<CsvWriter>(context);
}

}  // namespace nokturn::exports
