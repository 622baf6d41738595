#!/usr/bin/python3
"""Reference nights for the tests of the reports under the true sky, computed with astropy and
Python's own time zones (zoneinfo over the system's tzdata).

Run it once with Debian's interpreter (python3-astropy) and commit what it writes:

    tools/reference/make_report_reference.py tests/reports/reference

It writes one tab-separated table, with one header line and "-" where there is no such event:

    true_nights.tsv  lat_deg lon_deg height_m zone date window_h kind body ra_deg dec_deg
                     altitude_deg first_utc first_local second_utc second_local

Each row is a night of a site on a zone's clock: the night of the evening date runs from local
noon of that date to local noon of the next day (window_h hours: 23 or 25 on the nights the clock
changes). For the body "sun", first and second are the end of evening twilight and the start of
morning twilight (the Sun's centre crossing altitude_deg downwards, then upwards), and kind is
"dark", "evening_only", "morning_only", "white" (above the altitude all through the window) or
"polar" (below it all through). For a "star" (J2000 right ascension and declination), first and
second are its first rise above and first set below altitude_deg in the window, and kind is
"crosses", or "never_sets" and "never_rises" when the window holds neither. Instants are UTC
Julian dates minus 2 400 000; local times are the zone's clock (YYYY-MM-DDTHH:MM:SS.sss).

The astronomy is that of make_sky_reference.py (UT1 = UTC, geometric altitudes of apparent
places, crossings found to 0.05 s); only the windows differ, being the zone's nights instead of
mean solar ones. The nights are those on which the clock changes in Prague, New York and Sydney,
with ordinary ones beside them, and the white, polar and transition nights of the far north.
"""

import datetime
import os
import sys
from zoneinfo import ZoneInfo

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sky_reference as sky  # noqa: E402

LONGEST_WINDOW_S = 25 * 3600.0

# (lat, lon, height, zone, evening dates, twilight altitude)
NIGHTS = [
    (49.5, 15.0, 0.0, "Europe/Prague", ["2026-03-28", "2026-03-29", "2026-10-24", "2026-10-25"], -12.0),
    (40.7, -74.0, 10.0, "America/New_York", ["2026-03-07", "2026-10-31", "2026-12-31"], -12.0),
    (-33.87, 151.21, 0.0, "Australia/Sydney", ["2026-04-04", "2026-06-21", "2026-10-03", "2026-12-31"], -12.0),
    (65.0, 25.0, 0.0, "Europe/Helsinki", ["2026-06-21"], -12.0),
    (78.0, 15.0, 0.0, "Arctic/Longyearbyen", ["2026-11-12", "2026-12-21", "2027-01-28"], -6.0),
]

# Stars with whole-degree declinations, as the catalog writes them; the last rises just before
# local noon in Prague at the end of March, so that the night the clock goes forward misses it.
STARS = [(199.7678, -12.0), (284.7523, 0.0), (42.1979, 59.0), (9.7367, 12.0), (92.0, 0.0)]
STAR_ALTITUDES = [0.0, 20.0]


def parse_date(text):
    return datetime.date(*map(int, text.split("-")))


def local_noon_utc(date, zone):
    noon = datetime.datetime(date.year, date.month, date.day, 12, tzinfo=ZoneInfo(zone))
    return noon.astimezone(datetime.timezone.utc)


def utc_julian(moment):
    """(jd1, jd2) of an aware UTC datetime: the Julian date of its midnight and the fraction."""
    midnight = sky.julian_day_at_midnight(moment.date())
    seconds = moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6
    return midnight, seconds / 86400.0


class ZoneWindows(sky.Windows):
    """The windows of make_sky_reference, starting at the zone's local noon instead."""

    def __init__(self, cases, altitude):
        super().__init__([{k: v for k, v in c.items() if k not in ("zone", "start")} for c in cases], altitude)
        self.cases = cases
        starts = [utc_julian(c["start"]) for c in cases]
        self.jd1 = np.array([s[0] for s in starts])
        self.jd2 = np.array([s[1] for s in starts])


def event_texts(windows, w, seconds, zone):
    if seconds is None:
        return ["-", "-"]
    utc = windows.cases[w]["start"] + datetime.timedelta(seconds=float(seconds))
    local = utc.astimezone(ZoneInfo(zone))
    return [sky.crossing_text(windows, w, seconds), local.strftime("%Y-%m-%dT%H:%M:%S.%f")[:-3]]


def night_cases(body):
    cases = []
    for lat, lon, height, zone, dates, twilight in NIGHTS:
        for text in dates:
            date = parse_date(text)
            start = local_noon_utc(date, zone)
            end = local_noon_utc(date + datetime.timedelta(days=1), zone)
            base = dict(lat=lat, lon=lon, height=height, date=date, zone=zone, start=start,
                        length=(end - start).total_seconds(), twilight=twilight)
            if body == "sun":
                cases.append(base)
            else:
                cases += [base | dict(ra=ra, dec=dec) for ra, dec in STARS]
    return cases


def ill_conditioned(roots, length):
    return any(min(abs(s), abs(s - length)) < sky.EDGE_MARGIN_S for s, _ in roots)


def rows_of(body, targets_of):
    cases = night_cases(body)
    altitude = sky.sun_altitude if body == "sun" else sky.star_altitude
    windows = ZoneWindows(cases, lambda jd1, jd2, **kw: altitude(
        jd1, jd2, **{k: v for k, v in kw.items() if k not in ("length", "twilight")}))
    targets = sorted({t for c in cases for t in targets_of(c)})
    found, skipped = sky.crossings(windows, targets)
    rows = []
    for w, case in enumerate(cases):
        for t, target in enumerate(targets):
            if target not in targets_of(case):
                continue
            # The search runs over the longest window; a night's own window may end before it.
            roots = [(s, up) for s, up in found[(w, t)] if s <= case["length"]]
            if (w, t) in skipped or ill_conditioned(found[(w, t)], case["length"]):
                continue
            if body == "sun":
                first = next((s for s, up in roots if not up), None)
                second = next((s for s, up in roots if up and s > (first if first is not None else -1)), None)
                if first is not None and second is not None:
                    kind = "dark"
                elif first is not None:
                    kind = "evening_only"
                elif second is not None:
                    kind = "morning_only"
                else:
                    above = windows(np.array([w]), np.array([0.0]))[0] > target
                    kind = "white" if above else "polar"
                star = ["-", "-"]
            else:
                first = next((s for s, up in roots if up), None)
                second = next((s for s, up in roots if not up), None)
                kind = "crosses"
                if first is None and second is None:
                    above = windows(np.array([w]), np.array([0.0]))[0] > target
                    kind = "never_sets" if above else "never_rises"
                star = ["%.4f" % case["ra"], "%.4f" % case["dec"]]
            rows.append(sky.site_text(case["lat"], case["lon"], case["height"])
                        + [case["zone"], case["date"].isoformat(), "%g" % (case["length"] / 3600), kind, body]
                        + star + ["%g" % target]
                        + event_texts(windows, w, first, case["zone"])
                        + event_texts(windows, w, second, case["zone"]))
    return rows


def main():
    if len(sys.argv) != 2:
        print("usage: %s DIRECTORY" % sys.argv[0], file=sys.stderr)
        return 2
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    sky.WINDOW_S = LONGEST_WINDOW_S
    rows = rows_of("sun", lambda c: [c["twilight"]]) + rows_of("star", lambda c: STAR_ALTITUDES)
    sky.write_table(directory, "true_nights.tsv",
                    ["lat_deg", "lon_deg", "height_m", "zone", "date", "window_h", "kind", "body", "ra_deg",
                     "dec_deg", "altitude_deg", "first_utc", "first_local", "second_utc", "second_local"],
                    rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
