#include "exports/record_fields.h"

#include <cstdint>
#include <vector>

#include "text/code_page.h"

namespace nokturn::exports {

namespace {

constexpr int kAltitudeDecimals = 1;

using Star = catalog::StarRecord;

bool Nothing(std::string&, const MinimumRecord&, const Star&) { return true; }

bool Utc(std::string& out, const RecordInstant& at) {
  if (!at.known()) return false;
  AppendUtc(out, at.utcDay);
  return true;
}

bool Local(std::string& out, const RecordInstant& at) {
  if (!at.known()) return false;
  AppendLocal(out, at.utcDay, at.offsetSeconds);
  return true;
}

bool Altitude(std::string& out, double degrees) {
  AppendFixed(out, degrees, kAltitudeDecimals);
  return true;
}

bool Word(std::string& out, std::string_view word) {
  out.append(word);
  return true;
}

bool Bool(std::string& out, bool value) { return Word(out, value ? "true" : "false"); }

std::string_view KindWord(reports::MinimumKind kind) {
  switch (kind) {
    case reports::MinimumKind::kPrimary: return "primary";
  }
  return "primary";
}

std::string_view VisibilityWord(astro::VisibilityMark mark) {
  switch (mark) {
    case astro::VisibilityMark::kWhole: return "full";
    case astro::VisibilityMark::kPlus: return "partial";
    case astro::VisibilityMark::kBlank: return "none";
  }
  return "none";
}

std::string_view CrossingWord(Crossing crossing) {
  switch (crossing) {
    case Crossing::kRisesAndSets: return "rises_and_sets";
    case Crossing::kNeverRises: return "never_rises";
    case Crossing::kNeverSets: return "never_sets";
  }
  return "rises_and_sets";
}

bool Night(std::string& out, const MinimumRecord& r, const Star&) {
  AppendDate(out, r.eveningDate);
  return true;
}
bool Kb(std::string& out, const MinimumRecord&, const Star& s) {
  AppendWhole(out, s.kb);
  return true;
}
bool Kind(std::string& out, const MinimumRecord& r, const Star&) { return Word(out, KindWord(r.kind)); }
bool StartUtc(std::string& out, const MinimumRecord& r, const Star&) { return Utc(out, r.start); }
bool MiddleUtc(std::string& out, const MinimumRecord& r, const Star&) { return Utc(out, r.middle); }
bool EndUtc(std::string& out, const MinimumRecord& r, const Star&) { return Utc(out, r.end); }
bool StartLocal(std::string& out, const MinimumRecord& r, const Star&) { return Local(out, r.start); }
bool MiddleLocal(std::string& out, const MinimumRecord& r, const Star&) { return Local(out, r.middle); }
bool EndLocal(std::string& out, const MinimumRecord& r, const Star&) { return Local(out, r.end); }
bool StartAltitude(std::string& out, const MinimumRecord& r, const Star&) { return Altitude(out, r.startAltitude); }
bool MiddleAltitude(std::string& out, const MinimumRecord& r, const Star&) { return Altitude(out, r.middleAltitude); }
bool EndAltitude(std::string& out, const MinimumRecord& r, const Star&) { return Altitude(out, r.endAltitude); }
bool Visibility(std::string& out, const MinimumRecord& r, const Star&) { return Word(out, VisibilityWord(r.mark)); }
bool StartVisible(std::string& out, const MinimumRecord& r, const Star&) { return Bool(out, r.starMark[0] == '+'); }
bool EndVisible(std::string& out, const MinimumRecord& r, const Star&) { return Bool(out, r.starMark[2] == '+'); }
bool RiseSet(std::string& out, const MinimumRecord& r, const Star&) { return Word(out, CrossingWord(r.crossing)); }
bool RiseUtc(std::string& out, const MinimumRecord& r, const Star&) { return Utc(out, r.rise); }
bool RiseLocal(std::string& out, const MinimumRecord& r, const Star&) { return Local(out, r.rise); }
bool SetUtc(std::string& out, const MinimumRecord& r, const Star&) { return Utc(out, r.set); }
bool SetLocal(std::string& out, const MinimumRecord& r, const Star&) { return Local(out, r.set); }
bool MagMax(std::string& out, const MinimumRecord&, const Star& s) {
  AppendShortest(out, s.magMax);
  return true;
}
bool MagMin(std::string& out, const MinimumRecord&, const Star& s) {
  AppendShortest(out, s.magMin);
  return true;
}
bool Period(std::string& out, const MinimumRecord&, const Star& s) {
  AppendShortest(out, s.period);
  return true;
}
// The catalog's 0 says that it gives none.
bool Duration(std::string& out, const MinimumRecord&, const Star& s) {
  if (s.duration == 0) return false;
  AppendShortest(out, s.duration);
  return true;
}
bool EveningUtc(std::string& out, const MinimumRecord& r, const Star&) { return Utc(out, r.eveningTwilight); }
bool EveningLocal(std::string& out, const MinimumRecord& r, const Star&) { return Local(out, r.eveningTwilight); }
bool MorningUtc(std::string& out, const MinimumRecord& r, const Star&) { return Utc(out, r.morningTwilight); }
bool MorningLocal(std::string& out, const MinimumRecord& r, const Star&) { return Local(out, r.morningTwilight); }

enum Reports : std::uint8_t { kNightReport = 1, kStarReport = 2, kBoth = 3 };

struct Field {
  RecordField field;
  std::uint8_t reports;
};

constexpr Field kFields[] = {
    {{"night", FieldKind::kWord, Night}, kNightReport},
    {{"star", FieldKind::kName, Nothing}, kBoth},
    {{"kb", FieldKind::kNumber, Kb}, kBoth},
    {{"kind", FieldKind::kWord, Kind}, kBoth},
    {{"start_utc", FieldKind::kWord, StartUtc}, kBoth},
    {{"middle_utc", FieldKind::kWord, MiddleUtc}, kBoth},
    {{"end_utc", FieldKind::kWord, EndUtc}, kBoth},
    {{"start_local", FieldKind::kWord, StartLocal}, kBoth},
    {{"middle_local", FieldKind::kWord, MiddleLocal}, kBoth},
    {{"end_local", FieldKind::kWord, EndLocal}, kBoth},
    {{"start_altitude", FieldKind::kNumber, StartAltitude}, kBoth},
    {{"middle_altitude", FieldKind::kNumber, MiddleAltitude}, kBoth},
    {{"end_altitude", FieldKind::kNumber, EndAltitude}, kBoth},
    {{"visibility", FieldKind::kWord, Visibility}, kNightReport},
    {{"start_visible", FieldKind::kBool, StartVisible}, kStarReport},
    {{"end_visible", FieldKind::kBool, EndVisible}, kStarReport},
    {{"rise_set", FieldKind::kWord, RiseSet}, kBoth},
    {{"rise_utc", FieldKind::kWord, RiseUtc}, kBoth},
    {{"rise_local", FieldKind::kWord, RiseLocal}, kBoth},
    {{"set_utc", FieldKind::kWord, SetUtc}, kBoth},
    {{"set_local", FieldKind::kWord, SetLocal}, kBoth},
    {{"mag_max", FieldKind::kNumber, MagMax}, kBoth},
    {{"mag_min", FieldKind::kNumber, MagMin}, kBoth},
    {{"period", FieldKind::kNumber, Period}, kBoth},
    {{"duration", FieldKind::kNumber, Duration}, kBoth},
    {{"evening_twilight_utc", FieldKind::kWord, EveningUtc}, kNightReport},
    {{"evening_twilight_local", FieldKind::kWord, EveningLocal}, kNightReport},
    {{"morning_twilight_utc", FieldKind::kWord, MorningUtc}, kNightReport},
    {{"morning_twilight_local", FieldKind::kWord, MorningLocal}, kNightReport},
};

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

std::string ExportName(const catalog::StarName& name) {
  std::string_view bytes = name.view();
  while (!bytes.empty() && bytes.front() == ' ') bytes.remove_prefix(1);
  while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == ' ' && bytes[i - 1] == ' ') continue;
    text::AppendUtf8(text, text::ShownCharacter(static_cast<std::uint8_t>(bytes[i])));
  }
  return text;
}

}  // namespace nokturn::exports
