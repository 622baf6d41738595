#include "sky/zone.h"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "sky/instant.h"

namespace nokturn::sky {

struct Zone::Rules {
  const date::time_zone* zone = nullptr;  // owned by the date library's database, for the whole run
};

namespace {

using Seconds = std::chrono::duration<long long>;
constexpr double kUnixEpochDay = 40587.5;  // 1 January 1970, 0 h
constexpr int kLongestOffsetMinutes = 14 * 60;
constexpr std::size_t kLongestZoneName = 64;

struct WholeSeconds {
  long long seconds = 0;  // since 1970, every day 86 400 s
  double fraction = 0;    // 0 <= fraction < 1
};

WholeSeconds SystemSecondsOf(double utcDay) {
  const CivilTime c = CivilFromUtcDay(utcDay);
  const date::sys_days day = date::year_month_day{date::year{c.year}, date::month{static_cast<unsigned>(c.month)},
                                                  date::day{static_cast<unsigned>(c.day)}};
  const double whole = std::floor(c.second);
  return {day.time_since_epoch().count() * 86400LL + c.hour * 3600LL + c.minute * 60LL + static_cast<long long>(whole),
          c.second - whole};
}

double UtcDayOfSystemSeconds(long long seconds, double fraction) {
  const date::sys_seconds s{Seconds{seconds}};
  const date::sys_days day = date::floor<date::days>(s);
  const date::year_month_day ymd{day};
  const long long ofDay = seconds - day.time_since_epoch().count() * 86400LL;
  CivilTime c;
  c.year = static_cast<int>(ymd.year());
  c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  c.hour = static_cast<int>(ofDay / 3600);
  c.minute = static_cast<int>(ofDay / 60 % 60);
  c.second = static_cast<double>(ofDay % 60) + fraction;
  return UtcDayFromCivil(c);
}

WholeSeconds LocalSecondsOf(double localDay) {
  const double x = (std::clamp(localDay, kFirstUtcDay, kLastUtcDay) - kUnixEpochDay) * 86400;
  const double whole = std::floor(x);
  return {static_cast<long long>(whole), x - whole};
}

// The compiled tzdata lists a zone's changes up to 2037 and leaves later years to a rule that the
// date library does not read: it would keep the offset of the last change listed. A later
// instant of a zone whose listed changes run to that end is read in the year of 2010-2037 with
// the same calendar (weekday of 1 January, leap day), as its present rules would have it.
constexpr int kFirstTwinYear = 2010;
constexpr int kLastListedYear = 2037;

int YearOf(long long seconds) {
  const date::sys_days day = date::floor<date::days>(date::sys_seconds{Seconds{seconds}});
  return static_cast<int>(date::year_month_day{day}.year());
}

date::sys_days NewYear(int year) { return date::year{year} / 1 / 1; }

// Seconds to subtract from an instant (or clock time) beyond the listed years to reach the
// same moment of its calendar twin; 0 for the listed years.
long long TwinShiftSeconds(long long seconds, date::sys_seconds lastPeriodBegin) {
  const int year = YearOf(seconds);
  if (year <= kLastListedYear || YearOf(lastPeriodBegin.time_since_epoch().count()) < kLastListedYear) return 0;
  const bool leap = date::year{year}.is_leap();
  const date::weekday first{NewYear(year)};
  for (int twin = kFirstTwinYear; twin <= kLastListedYear; ++twin) {
    if (date::year{twin}.is_leap() == leap && date::weekday{NewYear(twin)} == first) {
      return (NewYear(year) - NewYear(twin)).count() * 86400LL;
    }
  }
  return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "+HH:MM", "-HH:MM" or with U+2212 -> the offset in minutes, or nothing.
std::optional<int> FixedOffsetMinutes(std::string_view text) {
  int sign = 1;
  if (text.starts_with("+")) {
    text.remove_prefix(1);
  } else if (text.starts_with("-")) {
    sign = -1;
    text.remove_prefix(1);
  } else if (text.starts_with("\xE2\x88\x92")) {
    sign = -1;
    text.remove_prefix(3);
  } else {
    return std::nullopt;
  }
  if (text.size() != 5 || !IsDigit(text[0]) || !IsDigit(text[1]) || text[2] != ':' || !IsDigit(text[3]) ||
      !IsDigit(text[4])) {
    return std::nullopt;
  }
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
  if (minutes >= 60 || hours * 60 + minutes > kLongestOffsetMinutes) return std::nullopt;
  return sign * (hours * 60 + minutes);
}

std::string OffsetName(int minutes) {
  const int a = std::abs(minutes);
  std::string name = minutes < 0 ? "-" : "+";
  name += static_cast<char>('0' + a / 600);
  name += static_cast<char>('0' + a / 60 % 10);
  name += ':';
  name += static_cast<char>('0' + a % 60 / 10);
  name += static_cast<char>('0' + a % 10);
  return name;
}

// Only the characters of tzdata's names reach the database.
bool LooksLikeZoneName(std::string_view text) {
  if (text.empty() || text.size() > kLongestZoneName) return false;
  for (const char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !IsDigit(c) && c != '/' && c != '_' && c != '-' && c != '+') return false;
  }
  return true;
}

}  // namespace

Zone::Zone() : name_("UTC") {}

int Zone::OffsetAtSystemSeconds(long long seconds) const {
  if (!rules_) return fixedOffsetSeconds_;
  date::sys_info info = rules_->zone->get_info(date::sys_seconds{Seconds{seconds}});
  if (const long long shift = TwinShiftSeconds(seconds, info.begin)) {
    info = rules_->zone->get_info(date::sys_seconds{Seconds{seconds - shift}});
  }
  return static_cast<int>(info.offset.count());
}

int Zone::OffsetSecondsAt(double utcDay) const { return OffsetAtSystemSeconds(SystemSecondsOf(utcDay).seconds); }

double Zone::LocalDayFromUtc(double utcDay) const {
  const WholeSeconds s = SystemSecondsOf(utcDay);
  const long long local = s.seconds + OffsetAtSystemSeconds(s.seconds);
  return kUnixEpochDay + (static_cast<double>(local) + s.fraction) / 86400;
}

double Zone::UtcDayFromLocal(double localDay) const {
  const WholeSeconds local = LocalSecondsOf(localDay);
  long long offset = fixedOffsetSeconds_;
  if (rules_) {
    // For a skipped or a doubled clock time, first is the period before the change.
    date::local_info info = rules_->zone->get_info(date::local_seconds{Seconds{local.seconds}});
    if (const long long shift = TwinShiftSeconds(local.seconds, info.first.begin)) {
      info = rules_->zone->get_info(date::local_seconds{Seconds{local.seconds - shift}});
    }
    offset = info.first.offset.count();
  }
  return UtcDayOfSystemSeconds(local.seconds - offset, local.fraction);
}

std::optional<Zone> ParseZone(std::string_view text) {
  Zone zone;
  if (text == "UTC") return zone;
  if (const std::optional<int> minutes = FixedOffsetMinutes(text)) {
    zone.name_ = OffsetName(*minutes);
    zone.fixedOffsetSeconds_ = *minutes * 60;
    return zone;
  }
  if (!LooksLikeZoneName(text)) return std::nullopt;
  try {
    auto rules = std::make_shared<Zone::Rules>();
    rules->zone = date::locate_zone(text);
    zone.name_ = std::string(text);
    zone.rules_ = std::move(rules);
    return zone;
  } catch (const std::exception&) {
    return std::nullopt;  // not in the database, or no database to read
  }
}

NightWindow NightOf(const Zone& zone, astro::DayValue eveningDate) {
  return {zone.UtcDayFromLocal(eveningDate + 0.5), zone.UtcDayFromLocal(eveningDate + 1.5)};
}

astro::DayValue EveningDateAt(const Zone& zone, double utcDay) {
  return std::floor(zone.LocalDayFromUtc(utcDay) - 1) + 0.5;
}

}  // namespace nokturn::sky
