// Time zones of the true sky and the night of a date on a zone's clock.
//
// ParseZone: the text a user types -> the zone, or nothing when the text names none:
//   - an IANA name of the system's tzdata, letter case as written ("Europe/Prague",
//     "America/New_York"), with its daylight-saving rules and history;
//   - "UTC";
//   - a fixed offset from UTC: a sign ("+", "-" or the Unicode minus U+2212 in UTF-8), two digits
//     of hours, a colon and two digits of minutes, at most 14:00 ("+01:00", "-05:30").
//   Its Name() is the name or "UTC" as typed, or the offset as "+HH:MM" / "-HH:MM" ("+00:00"
//   for an offset of zero whatever its sign).
// A zone's clock is read as a local day value: the local civil date and time counted like a day
// value, every day 86 400 s, so that the night-hour arithmetic of the classic clock applies to it.
//   OffsetSecondsAt: UTC instant -> local clock minus UTC, in seconds (daylight saving included;
//     before a zone's first rule its local mean time, as tzdata has it).
//   LocalDayFromUtc: UTC instant -> the local day value.
//   UtcDayFromLocal: local day value -> the UTC instant at which the clock shows it. A clock time
//     that a change of offset skips and one that it shows twice are both read with the offset in
//     force before the change: in Prague 02:30 of a spring night is 03:30 summer time, and 02:30
//     of an autumn night its first showing, in summer time.
// NightOf: zone and evening date D (the local day value of that date's midnight, fraction .5) ->
//   the night from local noon of D to local noon of D + 1, as UTC instants: 24 h long, 23 h on
//   the night on which the clock goes forward and 25 h when it goes back.
// EveningDateAt: zone and UTC instant -> the evening date of the night in progress, on the zone's
//   clock: 00:30 belongs to the night that began the evening before.
// Instants hold to the range of instant.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "astro/day_value.h"

namespace nokturn::sky {

class Zone {
 public:
  Zone();  // UTC

  const std::string& Name() const { return name_; }
  int OffsetSecondsAt(double utcDay) const;
  double LocalDayFromUtc(double utcDay) const;
  double UtcDayFromLocal(double localDay) const;

 private:
  friend std::optional<Zone> ParseZone(std::string_view text);
  struct Rules;

  int OffsetAtSystemSeconds(long long seconds) const;

  std::string name_;
  int fixedOffsetSeconds_ = 0;
  std::shared_ptr<const Rules> rules_;  // none for UTC and fixed offsets
};

std::optional<Zone> ParseZone(std::string_view text);

struct NightWindow {
  double startUtcDay = 0;
  double endUtcDay = 0;
};

NightWindow NightOf(const Zone& zone, astro::DayValue eveningDate);
astro::DayValue EveningDateAt(const Zone& zone, double utcDay);

}  // namespace nokturn::sky
