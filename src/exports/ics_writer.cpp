// An iCalendar (RFC 5545) that calendar programs import: one VEVENT per minimum from its start to
// its end in UTC. Its UID is made of the star's name and the middle's instant, so that the same
// minimum exported again replaces its event instead of doubling it. Texts are escaped (\\ \; \,
// and \n for a line end) and every content line is folded at 75 octets, never inside a UTF-8
// character, the lines ending with CR LF.
#include <cstdint>
#include <string>
#include <vector>

#include "exports/record_writer.h"

namespace nokturn::exports {

namespace {

constexpr std::size_t kMostOctets = 75;
constexpr double kUnixEpochDay = 40587.5;
constexpr double kSecondsPerDay = 86400;

// The value of a TEXT property, after `line`.
void AppendEscaped(std::string& line, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\\':
        line += "\\\\";
        break;
      case ';':
        line += "\\;";
        break;
      case ',':
        line += "\\,";
        break;
      case '\n':
        line += "\\n";
        break;
      default:
        line += c;
    }
  }
}

// The name within a UID: letters and digits of ASCII as they are, every other byte of its UTF-8
// as %XX, so that no two names meet and the UID holds nothing a calendar program might mind.
void AppendUidName(std::string& uid, std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      uid += c;
    } else {
      uid += '%';
      uid += kHex[b >> 4];
      uid += kHex[b & 15];
    }
  }
}

std::string_view VisibilityText(astro::VisibilityMark mark) {
  switch (mark) {
    case astro::VisibilityMark::kWhole:
      return "celé minimum pozorovatelné";
    case astro::VisibilityMark::kPlus:
      return "pozorovatelné zčásti";
    case astro::VisibilityMark::kBlank:
      return "hvězda ve středu minima pod výškou";
    case astro::VisibilityMark::kEndSeen:
      return "pozorovatelný konec";
    case astro::VisibilityMark::kBeginningSeen:
      return "pozorovatelný začátek";
  }
  return "";
}

std::string_view StarMarkText(const reports::StarMarkText& mark) {
  const bool start = mark[0] == '+';
  const bool end = mark[2] == '+';
  if (start && end) return "pozorovatelný začátek i konec";
  if (start) return "pozorovatelný začátek";
  if (end) return "pozorovatelný konec";
  return "začátek ani konec nepozorovatelný";
}

class IcsWriter : public RecordWriter {
 public:
  explicit IcsWriter(const ExportContext& context)
      : out_(context.out.text()),
        table_(context.table),
        report_(context.report),
        minAltitude_(context.request.selection.minAltitude),
        stars_(static_cast<std::size_t>(context.table.starCount()) + 1) {
    line_ = "DTSTAMP:";
    AppendTo(line_, PutCompactUtc, kUnixEpochDay + static_cast<double>(context.request.now) / kSecondsPerDay);
    Fold(stamp_);
  }

  void Begin() override {
    out_.append(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//nokturn//nokturn-report//CS\r\n"
        "CALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\n");
  }

  void Record(const MinimumRecord& record) override {
    const Star& star = StarOf(record.starIndex);
    out_.append("BEGIN:VEVENT\r\n");
    line_ = "UID:";
    AppendTo(line_, PutCompactUtc, record.middle.utcDay);
    line_ += '-';
    line_ += star.uidName;
    line_ += "@nokturn";
    Fold(out_);
    out_.append(stamp_);
    out_.append("DTSTART:");
    AppendTo(out_, PutCompactUtc, record.start.utcDay);
    out_.append("\r\nDTEND:");
    AppendTo(out_, PutCompactUtc, record.end.utcDay);
    out_.append("\r\n");
    out_.append(record.kind == reports::MinimumKind::kSecondary ? star.secondarySummary : star.summary);
    line_ = "DESCRIPTION:";
    Describe(record);
    line_ += star.descriptionEnd;
    Fold(out_);
    out_.append("TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n");
  }

  void End() override { out_.append("END:VCALENDAR\r\n"); }

 private:
  // What the events of one star share, made once per export: the name within the UID, the
  // SUMMARY's content lines as written (a secondary minimum's says so) and the end of the
  // DESCRIPTION (magnitudes and period).
  struct Star {
    bool known = false;
    std::string uidName;
    std::string summary;
    std::string secondarySummary;
    std::string descriptionEnd;
  };

  const Star& StarOf(int index) {
    Star& star = stars_[static_cast<std::size_t>(index)];
    if (star.known) return star;
    const catalog::StarRecord& record = table_.star(index);
    const std::string name = ExportName(record.name);
    AppendUidName(star.uidName, name);
    line_ = "SUMMARY:Minimum ";
    AppendEscaped(line_, name);
    Fold(star.summary);
    line_ += " (sekundární)";
    Fold(star.secondarySummary);
    std::string& text = star.descriptionEnd;
    text = "\\njasnost ";
    AppendTo(text, PutShortest, record.magMax);
    text += " - ";
    AppendTo(text, PutShortest, record.magMin);
    text += " mag\\, perioda ";
    AppendTo(text, PutShortest, record.period);
    text += " d";
    star.known = true;
    return star;
  }

  // Appends line_ to `to` as content lines of at most 75 octets: a line that goes on is broken
  // before a byte that begins a character and continues after a blank.
  void Fold(std::string& to) const {
    std::string_view rest = line_;
    std::size_t room = kMostOctets;
    while (rest.size() > room) {
      std::size_t cut = room;
      while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) --cut;
      to.append(rest.substr(0, cut));
      to.append("\r\n ");
      rest.remove_prefix(cut);
      room = kMostOctets - 1;
    }
    to.append(rest);
    to.append("\r\n");
  }

  // What the minimum's event tells beside its times, in Czech, after line_: its texts are
  // written escaped as they stand (a comma as "\\,", a line end as "\\n"), its numbers need none.
  void Describe(const MinimumRecord& record) {
    std::string& text = line_;
    text += report_ == ExportReport::kNight ? VisibilityText(record.mark) : StarMarkText(record.starMark);
    if (report_ == ExportReport::kNight && record.mark == astro::VisibilityMark::kBlank) {
      text += ' ';
      AppendTo(text, PutShortest, minAltitude_);
      text += "°";
    }
    text += "\\nvýška hvězdy: začátek ";
    AppendTo(text, PutFixed, record.startAltitude, 1);
    text += "°\\, střed ";
    AppendTo(text, PutFixed, record.middleAltitude, 1);
    text += "°\\, konec ";
    AppendTo(text, PutFixed, record.endAltitude, 1);
    text += "°";
    if (!record.moonKnown) return;
    text += "\\nMěsíc: ";
    if (record.moonSeparation != reports::kNoMoonSeparation) {
      text += "vzdálenost ";
      AppendTo(text, PutFixed, record.moonSeparation, 1);
      text += "°\\, ";
    }
    text += "osvětlení ";
    AppendTo(text, PutFixed, record.moonIllumination, 2);
  }

  std::string& out_;
  const catalog::StarTable& table_;
  ExportReport report_;
  double minAltitude_;
  std::vector<Star> stars_;
  std::string stamp_;  // the DTSTAMP line, the same in every event
  std::string line_;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeIcsWriter(const ExportContext& context) {
  return std::make_unique<IcsWriter>(context);
}

}  // namespace nokturn::exports
