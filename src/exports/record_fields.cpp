/*
 * Turns a minimum and its star into the texts of its fields. One table gives each field its name,
 * kind, scope, writing function and the reports that carry it; FieldsOf picks a report's rows and
 * RunsOf cuts that list where the scope changes. A writing function puts its bytes at the pointer
 * it is given and returns the new end, or null for a value the record lacks. KeptRuns holds
 * finished runs between records: a writer asks Find first, and on null writes the run and gives it
 * to Keep.
 */
#include "exports/record_fields.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "text/code_page.h"

namespace nokturn::exports {

namespace {

constexpr int kAltitudeDecimals = 1;

using Star = catalog::StarRecord;

// Returns the unmoved pointer and not null, which would say that the star has no name.
char* Nothing(char* at, const MinimumRecord&, const Star&) { return at; }

// The null goes out through the field's own function as no value; without the test the mark
// kNoInstant would be written as if it were a date.
char* Utc(char* at, const RecordInstant& instant) { return instant.known() ? PutUtc(at, instant.utcDay) : nullptr; }

char* Local(char* at, const RecordInstant& instant) {
  return instant.known() ? PutLocal(at, instant.utcDay, instant.offsetSeconds) : nullptr;
}

// Writes no closing zero, so the returned end alone tells the length. The longest words it gets,
// such as "beginning_seen", take 14 bytes.
char* Word(char* at, std::string_view word) {
  std::memcpy(at, word.data(), word.size());
  return at + word.size();
}

char* Bool(char* at, bool value) { return Word(at, value ? "true" : "false"); }

std::string_view KindWord(reports::MinimumKind kind) {
  switch (kind) {
    case reports::MinimumKind::kPrimary:
      return "primary";
    case reports::MinimumKind::kSecondary:
      return "secondary";
  }
  return "primary";
}

std::string_view VisibilityWord(astro::VisibilityMark mark) {
  switch (mark) {
    case astro::VisibilityMark::kWhole:
      return "full";
    case astro::VisibilityMark::kPlus:
      return "partial";
    case astro::VisibilityMark::kBlank:
      return "none";
    case astro::VisibilityMark::kEndSeen:
      return "end_seen";
    case astro::VisibilityMark::kBeginningSeen:
      return "beginning_seen";
  }
  return "none";
}

std::string_view CrossingWord(Crossing crossing) {
  switch (crossing) {
    case Crossing::kRisesAndSets:
      return "rises_and_sets";
    case Crossing::kNeverRises:
      return "never_rises";
    case Crossing::kNeverSets:
      return "never_sets";
  }
  return "rises_and_sets";
}

char* Night(char* at, const MinimumRecord& r, const Star&) { return PutDate(at, r.eveningDate); }
char* Kb(char* at, const MinimumRecord&, const Star& s) { return PutWhole(at, s.kb); }
char* Kind(char* at, const MinimumRecord& r, const Star&) { return Word(at, KindWord(r.kind)); }
char* StartUtc(char* at, const MinimumRecord& r, const Star&) { return Utc(at, r.start); }
char* MiddleUtc(char* at, const MinimumRecord& r, const Star&) { return Utc(at, r.middle); }
char* EndUtc(char* at, const MinimumRecord& r, const Star&) { return Utc(at, r.end); }
char* StartLocal(char* at, const MinimumRecord& r, const Star&) { return Local(at, r.start); }
char* MiddleLocal(char* at, const MinimumRecord& r, const Star&) { return Local(at, r.middle); }
char* EndLocal(char* at, const MinimumRecord& r, const Star&) { return Local(at, r.end); }
char* StartAltitude(char* at, const MinimumRecord& r, const Star&) {
  return PutFixed(at, r.startAltitude, kAltitudeDecimals);
}
char* MiddleAltitude(char* at, const MinimumRecord& r, const Star&) {
  return PutFixed(at, r.middleAltitude, kAltitudeDecimals);
}
char* EndAltitude(char* at, const MinimumRecord& r, const Star&) {
  return PutFixed(at, r.endAltitude, kAltitudeDecimals);
}
char* Visibility(char* at, const MinimumRecord& r, const Star&) { return Word(at, VisibilityWord(r.mark)); }
// The mark's first character stands for the start and its third for the end; '+' gives true and
// any other character false.
char* StartVisible(char* at, const MinimumRecord& r, const Star&) { return Bool(at, r.starMark[0] == '+'); }
char* EndVisible(char* at, const MinimumRecord& r, const Star&) { return Bool(at, r.starMark[2] == '+'); }
char* RiseSet(char* at, const MinimumRecord& r, const Star&) { return Word(at, CrossingWord(r.crossing)); }
char* RiseLocal(char* at, const MinimumRecord& r, const Star&) { return Local(at, r.rise); }
char* SetLocal(char* at, const MinimumRecord& r, const Star&) { return Local(at, r.set); }
char* MagMax(char* at, const MinimumRecord&, const Star& s) { return PutShortest(at, s.magMax); }
char* MagMin(char* at, const MinimumRecord&, const Star& s) { return PutShortest(at, s.magMin); }
char* Period(char* at, const MinimumRecord&, const Star& s) { return PutShortest(at, s.period); }
// The catalog's 0 says that it gives none.
char* Duration(char* at, const MinimumRecord&, const Star& s) {
  return s.duration == 0 ? nullptr : PutShortest(at, s.duration);
}
// Without a known Moon the value is left out, since a false would read as a Moon far from the
// star.
char* MoonNear(char* at, const MinimumRecord& r, const Star&) { return r.moonKnown ? Bool(at, r.moonNear) : nullptr; }
char* MoonIllumination(char* at, const MinimumRecord& r, const Star&) {
  return r.moonKnown ? PutFixed(at, r.moonIllumination, 2) : nullptr;
}
// Tests its own mark for no angle and not moonKnown, so the angle can be missing in a record that
// gives the illumination.
char* MoonSeparation(char* at, const MinimumRecord& r, const Star&) {
  return r.moonSeparation == reports::kNoMoonSeparation ? nullptr : PutFixed(at, r.moonSeparation, 1);
}
char* EveningLocal(char* at, const MinimumRecord& r, const Star&) { return Local(at, r.eveningTwilight); }
char* MorningLocal(char* at, const MinimumRecord& r, const Star&) { return Local(at, r.morningTwilight); }

enum Reports : std::uint8_t { kNightReport = 1, kStarReport = 2, kBoth = 3 };

struct Field {
  RecordField field;
  std::uint8_t reports;
};

constexpr FieldKind kName = FieldKind::kName;
constexpr FieldKind kWord = FieldKind::kWord;
constexpr FieldKind kNumber = FieldKind::kNumber;
constexpr FieldKind kBool = FieldKind::kBool;
constexpr FieldScope kRecord = FieldScope::kRecord;
constexpr FieldScope kStar = FieldScope::kStar;
constexpr FieldScope kNight = FieldScope::kNight;

// Start, middle and end in UTC and on the report's clock; rise, set and twilight, which a user
// reads on the clock, there alone: with its offset each is one instant all the same.
constexpr Field kFields[] = {
    {{"night", kWord, kNight, Night}, kNightReport},
    {{"star", kName, kStar, Nothing}, kBoth},
    {{"kb", kNumber, kStar, Kb}, kBoth},
    {{"kind", kWord, kRecord, Kind}, kBoth},
    {{"start_utc", kWord, kRecord, StartUtc}, kBoth},
    {{"middle_utc", kWord, kRecord, MiddleUtc}, kBoth},
    {{"end_utc", kWord, kRecord, EndUtc}, kBoth},
    {{"start_local", kWord, kRecord, StartLocal}, kBoth},
    {{"middle_local", kWord, kRecord, MiddleLocal}, kBoth},
    {{"end_local", kWord, kRecord, EndLocal}, kBoth},
    {{"start_altitude", kNumber, kRecord, StartAltitude}, kBoth},
    {{"middle_altitude", kNumber, kRecord, MiddleAltitude}, kBoth},
    {{"end_altitude", kNumber, kRecord, EndAltitude}, kBoth},
    {{"visibility", kWord, kRecord, Visibility}, kNightReport},
    {{"start_visible", kBool, kRecord, StartVisible}, kStarReport},
    {{"end_visible", kBool, kRecord, EndVisible}, kStarReport},
    {{"rise_set", kWord, kRecord, RiseSet}, kBoth},
    {{"rise", kWord, kRecord, RiseLocal}, kBoth},
    {{"set", kWord, kRecord, SetLocal}, kBoth},
    {{"mag_max", kNumber, kStar, MagMax}, kBoth},
    {{"mag_min", kNumber, kStar, MagMin}, kBoth},
    {{"period", kNumber, kStar, Period}, kBoth},
    {{"duration", kNumber, kStar, Duration}, kBoth},
    {{"moon_near", kBool, kRecord, MoonNear}, kNightReport},
    {{"moon_separation", kNumber, kRecord, MoonSeparation}, kNightReport},
    {{"moon_illumination", kNumber, kNight, MoonIllumination}, kNightReport},
    {{"evening_twilight", kWord, kNight, EveningLocal}, kNightReport},
    {{"morning_twilight", kWord, kNight, MorningLocal}, kNightReport},
};

// Keeps the table's order. With report 2, a kNightReport row gives 1 & 2 = 0 and is passed over,
// while a kBoth row gives 3 & 2 = 2 and is taken.
std::vector<RecordField> FieldsOf(std::uint8_t report) {
  std::vector<RecordField> fields;
  for (const Field& f : kFields) {
    if ((f.reports & report) != 0) fields.push_back(f.field);
  }
  return fields;
}

}  // namespace

const std::vector<RecordField>& FieldsOf(ExportReport report) {
  static const std::vector<RecordField> night = FieldsOf(kNightReport);
  static const std::vector<RecordField> star = FieldsOf(kStarReport);
  return report == ExportReport::kNight ? night : star;
}

// A run's end is one past its last field. The one-night list gives six runs: [0,1) night, [1,3)
// star, [3,17) record, [17,21) star, [21,23) record and [23,26) night. A scope can come back, so
// texts are kept by run and not by scope.
std::vector<FieldRun> RunsOf(const std::vector<RecordField>& fields) {
  std::vector<FieldRun> runs;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldScope scope = fields[i].scope;
    if (runs.empty() || runs.back().scope != scope) {
      runs.push_back({i, i + 1, scope});
    } else {
      runs.back().end = i + 1;
    }
  }
  return runs;
}

// Keeps a reference to `runs`, which must outlive it. There is one row more than stars, so an
// index equal to starCount still has its slots: 100 stars and 6 runs make 606, and star 100 has
// 600 to 605.
KeptRuns::KeptRuns(const std::vector<FieldRun>& runs, int starCount)
    : runs_(runs), ofStars_((static_cast<std::size_t>(starCount) + 1) * runs.size()), ofNight_(runs.size()) {}

std::string& KeptRuns::Slot(std::size_t r, const MinimumRecord& record) {
  if (runs_[r].scope == FieldScope::kStar) {
    return ofStars_[static_cast<std::size_t>(record.starIndex) * runs_.size() + r];
  }
  // A star's text holds for every night, a night's only until the date changes; all are cleared
  // together, so that no run keeps the old date. Going back to an earlier date clears them too, so
  // the texts are reused only while records come night by night.
  if (!nightKnown_ || record.eveningDate != night_) {
    for (std::string& text : ofNight_) text.clear();
    night_ = record.eveningDate;
    nightKnown_ = true;
  }
  return ofNight_[r];
}

const std::string* KeptRuns::Find(std::size_t r, const MinimumRecord& record) {
  if (runs_[r].scope == FieldScope::kRecord) return nullptr;
  const std::string& text = Slot(r, record);
  // Empty means not kept yet, so a run whose text is empty is written anew for each record. The
  // pointer holds only until the slot is next written or cleared.
  return text.empty() ? nullptr : &text;
}

// Copies the text, so `text` may point into a buffer that is used again. A run of the record is
// ignored, so the caller need not test the scope.
void KeptRuns::Keep(std::size_t r, const MinimumRecord& record, std::string_view text) {
  if (runs_[r].scope != FieldScope::kRecord) Slot(r, record).assign(text);
}

std::string ExportName(const catalog::StarName& name) {
  std::string_view bytes = name.view();
  while (!bytes.empty() && bytes.front() == ' ') bytes.remove_prefix(1);
  while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Only the first blank of a run is kept: in "AB   And" the one at 2 stays, those at 3 and 4
    // go. At i = 0 bytes[i - 1] is not read, as the trimmed text does not start with a blank.
    if (bytes[i] == ' ' && bytes[i - 1] == ' ') continue;
    text::AppendUtf8(text, text::ShownCharacter(static_cast<std::uint8_t>(bytes[i])));
  }
  return text;
}

}  // namespace nokturn::exports
