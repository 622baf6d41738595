// One JSON document: the report, its settings and an array of minima, one object per minimum on a
// line of its own, with the fields' names as keys, numbers as numbers and null where a record
// has no value.
//
// The settings and the stars' names are written by nlohmann-json. The records themselves are
// written here: their values are numbers, words and instants that need no escaping, and an
// object of the library for every minimum would cost many times the text report (see the
// README's figures).
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "exports/record_writer.h"
#include "sky/light_time.h"

namespace nokturn::exports {

namespace {

using Json = nlohmann::ordered_json;

std::string_view EpochsWord(sky::EpochScale scale) {
  switch (scale) {
    case sky::EpochScale::kJd: return "jd";
    case sky::EpochScale::kHjd: return "hjd";
    case sky::EpochScale::kBjd: return "bjd";
  }
  return "jd";
}

std::string DateText(astro::DayValue day) {
  std::string text;
  AppendDate(text, day);
  return text;
}

// The sky, site, clock and selection of the report. The classic sky's are its fixed ones: its
// place, the clock UT + 1, twilight at -12 degrees and the epochs read as geocentric.
Json SettingsOf(const ExportContext& context) {
  const ExportRequest& request = context.request;
  const reports::TrueSkySettings* trueSky = request.trueSky;
  const sky::Site site = trueSky != nullptr ? trueSky->site : sky::kClassicSite;
  Json settings;
  settings["sky"] = trueSky != nullptr ? "true" : "classic";
  settings["site"] = {{"latitude", site.latitudeDegrees},
                      {"longitude", site.longitudeDegrees},
                      {"height", site.heightMetres}};
  settings["zone"] = trueSky != nullptr ? trueSky->zone.Name() : std::string("+01:00");
  settings["twilight"] = trueSky != nullptr ? trueSky->twilightDegrees : -12.0;
  settings["epochs"] = trueSky != nullptr ? EpochsWord(trueSky->epochs) : "jd";
  settings["altitude"] = request.selection.minAltitude;
  settings["from"] = DateText(request.first);
  settings["to"] = DateText(request.last);
  if (context.report == ExportReport::kNight) {
    settings["visibility"] = static_cast<int>(request.selection.visibilityMode);
    settings["sort"] = request.selection.order == reports::NightOrder::kTime ? "time" : "catalog";
  } else {
    settings["star"] = ExportName(context.table.star(context.star).name);
    settings["all"] = request.selection.allMinima;
  }
  return settings;
}

class JsonWriter : public RecordWriter {
 public:
  explicit JsonWriter(const ExportContext& context)
      : context_(context),
        out_(context.out.text()),
        table_(context.table),
        fields_(FieldsOf(context.report)),
        names_(static_cast<std::size_t>(context.table.starCount()) + 1) {}

  void Begin() override {
    Json head;
    head["report"] = context_.report == ExportReport::kNight ? "night" : "star";
    head["settings"] = SettingsOf(context_);
    const std::string text = head.dump();
    out_.append(std::string_view(text).substr(0, text.size() - 1));  // the object stays open for the minima
    out_.append(",\"minima\":[");
  }

  void Record(const MinimumRecord& record) override {
    const catalog::StarRecord& star = table_.star(record.starIndex);
    out_.append(first_ ? "\n{" : ",\n{");
    first_ = false;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const RecordField& field = fields_[i];
      if (i > 0) out_.push_back(',');
      out_.push_back('"');
      out_.append(field.name);
      out_.append("\":");
      if (field.kind == FieldKind::kName) {
        out_.append(NameOf(record.starIndex, star));
        continue;
      }
      const bool quoted = field.kind == FieldKind::kWord;
      const std::size_t at = out_.size();
      if (quoted) out_.push_back('"');
      if (!field.append(out_, record, star)) {
        out_.resize(at);
        out_.append("null");
      } else if (quoted) {
        out_.push_back('"');
      }
    }
    out_.push_back('}');
  }

  void End() override { out_.append(first_ ? "]}\n" : "\n]}\n"); }

 private:
  const std::string& NameOf(int index, const catalog::StarRecord& star) {
    std::string& name = names_[static_cast<std::size_t>(index)];
    if (name.empty()) name = Json(ExportName(star.name)).dump();
    return name;
  }

  const ExportContext& context_;
  std::string& out_;
  const catalog::StarTable& table_;
  const std::vector<RecordField>& fields_;
  std::vector<std::string> names_;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeJsonWriter(const ExportContext& context) {
  return std::make_unique<JsonWriter>(context);
}

}  // namespace nokturn::exports
