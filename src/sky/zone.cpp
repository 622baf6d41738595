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
  return {day.time_since_epoch().count() * 86400LL + c.hour * 3600LL + c.minute * 60LL +
              static_cast<long long>(whole),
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
  const date::sys_info info = rules_->zone->get_info(date::sys_seconds{Seconds{seconds}});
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
    const date::local_info info = rules_->zone->get_info(date::local_seconds{Seconds{local.seconds}});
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
