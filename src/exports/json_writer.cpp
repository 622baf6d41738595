// One JSON document: the report, its settings and an array of minima, one object per minimum on a
// line of its own, with the fields' names as keys, numbers as numbers and null where a record
// has no value.
//
// The settings and the stars' names are written by nlohmann-json. The records themselves are
// written here: their values are numbers, words and instants that need no escaping, and an
// object of the library for every minimum would cost many times the text report (see the
// README's figures).
#include <algorithm>
#include <cstring>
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
    case sky::EpochScale::kJd:
      return "jd";
    case sky::EpochScale::kHjd:
      return "hjd";
    case sky::EpochScale::kBjd:
      return "bjd";
  }
  return "jd";
}

std::string DateText(astro::DayValue day) {
  std::string text;
  AppendTo(text, PutDate, day);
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
  settings["site"] = {
      {"latitude", site.latitudeDegrees}, {"longitude", site.longitudeDegrees}, {"height", site.heightMetres}};
  settings["zone"] = trueSky != nullptr ? trueSky->zone.Name() : std::string("+01:00");
  settings["twilight"] = trueSky != nullptr ? trueSky->twilightDegrees : -12.0;
  settings["epochs"] = trueSky != nullptr ? EpochsWord(trueSky->epochs) : "jd";
  settings["altitude"] = request.selection.minAltitude;
  settings["from"] = DateText(request.first);
  settings["to"] = DateText(request.last);
  if (context.report == ExportReport::kNight) {
    settings["visibility"] = static_cast<int>(request.selection.visibilityMode);
    settings["secondary"] = request.selection.secondaryMinima;
    if (trueSky != nullptr) settings["moon_distance"] = request.selection.moonDistanceDegrees;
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
        runs_(RunsOf(fields_)),
        kept_(runs_, context.table.starCount()) {
    std::size_t room = kMostNameBytes + 4;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      // {"night":..., "star":... : the record's opening brace, or the comma before each key.
      const std::string key = std::string(i == 0 ? "{" : ",") + Json(std::string(fields_[i].name)).dump() + ":";
      Key& k = keys_.emplace_back();
      key.copy(k.bytes, sizeof k.bytes);
      k.size = std::min(key.size(), sizeof k.bytes);
      room += sizeof k.bytes + kMostValueBytes + 2;
    }
    line_.resize(room);
  }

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
    char* at = line_.data();
    *at++ = first_ ? '\n' : ',';
    if (!first_) *at++ = '\n';
    first_ = false;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      if (const std::string* kept = kept_.Find(r, record)) {
        at = std::copy(kept->begin(), kept->end(), at);
        continue;
      }
      char* const from = at;
      for (std::size_t i = runs_[r].begin; i < runs_[r].end; ++i) at = PutField(i, at, record, star);
      kept_.Keep(r, record, std::string_view(from, static_cast<std::size_t>(at - from)));
    }
    *at++ = '}';
    out_.append(line_.data(), at);
  }

  void End() override { out_.append(first_ ? "]}\n" : "\n]}\n"); }

  // A name of nine bytes of the code page is at most 27 bytes of UTF-8, twice that when every one
  // needs a backslash, and its two quotes.
  static constexpr std::size_t kMostNameBytes = 2 * 3 * catalog::kNameLength + 2;

 private:
  // Field i with its key, or its opening brace and key.
  char* PutField(std::size_t i, char* at, const MinimumRecord& record, const catalog::StarRecord& star) const {
    const RecordField& field = fields_[i];
    // The whole of the key's bytes, a size the compiler copies in a few moves, then only its own
    // ahead of the value.
    std::memcpy(at, keys_[i].bytes, sizeof keys_[i].bytes);
    at += keys_[i].size;
    if (field.kind == FieldKind::kName) {
      const std::string name = Json(ExportName(star.name)).dump();
      return std::copy(name.begin(), name.end(), at);
    }
    const bool quoted = field.kind == FieldKind::kWord;
    char* end = field.put(at + (quoted ? 1 : 0), record, star);
    if (end == nullptr) return std::copy_n("null", 4, at);
    if (!quoted) return end;
    *at = '"';
    *end = '"';
    return end + 1;
  }

  const ExportContext& context_;
  std::string& out_;
  const catalog::StarTable& table_;
  const std::vector<RecordField>& fields_;
  std::vector<FieldRun> runs_;
  KeptRuns kept_;
  // A key as written, in room for the longest field's name (18 letters) with its quotes.
  struct Key {
    char bytes[32] = {};
    std::size_t size = 0;
  };
  std::vector<Key> keys_;
  std::vector<char> line_;  // room for a record at its longest
  bool first_ = true;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeJsonWriter(const ExportContext& context) {
  return std::make_unique<JsonWriter>(context);
}

}  // namespace nokturn::exports
