#!/usr/bin/python3
"""Reference tables for the tests of the true sky, computed with astropy.

Run it once with Debian's interpreter (python3-astropy) and commit what it writes:

    tools/reference/make_sky_reference.py tests/sky/reference

It writes four tab-separated tables, each with one header line, "-" for an instant that does not
exist:

    sun_twilight.tsv    lat_deg lon_deg height_m date twilight_deg evening morning
    star_crossings.tsv  lat_deg lon_deg height_m date ra_deg dec_deg altitude_deg rise set
    light_time.tsv      utc ra_deg dec_deg helio_s bary_s tdb_minus_utc_s
    moon.tsv            lat_deg lon_deg height_m utc alt_deg az_deg illumination
                        star_ra_deg star_dec_deg separation_deg

The conventions are those of the true sky:

- Instants are UTC, written as the Julian date minus 2 400 000 with 7 decimals. UT1 = UTC and the
  pole does not move: the program has no Earth orientation data offline, and the reference uses
  the same convention (a table of zeros stands in for the IERS data), so neither side downloads.
- Sites are WGS84 latitude, longitude east positive, height in metres.
- Altitudes are geometric (no refraction: pressure 0), topocentric, of apparent places
  (precession-nutation, aberration, light deflection): astropy's AltAz frame. The Sun's altitude
  is that of its centre. Azimuths count from north through east.
- The night of an evening date D is searched from D's local mean noon (12:00 UTC minus
  longitude/15 hours) to the next day's. "evening" is the first downward crossing of the
  twilight altitude in that window; "morning" the first upward crossing after it, or, without an
  evening crossing, the first upward crossing in the window.
- Stars are J2000 (ICRS) right ascension and declination without proper motion; "rise" and "set"
  are the first upward and the first downward crossing of the altitude in the same window.
- Light time: helio_s is HJD - JD, bary_s is BJD - JD (TDB seconds) for the star's direction,
  both for the Earth's centre (a site changes them by 21 ms at most), and tdb_minus_utc_s is
  TDB - UTC there; astropy's Time.light_travel_time with its built-in ephemeris.
- The Moon: topocentric apparent altitude and azimuth, its illuminated fraction as seen from the
  site, and its angular separation from a star, both apparent for the site.

Crossings are bracketed on a grid of altitudes every 15 minutes and found by regula falsi
(Illinois) to 1e-9 degrees of altitude; each found instant is checked to lie within 0.05 s of
the true crossing (the altitude changes sign across it) and its altitude to equal the target
within 1e-6 degrees. A row whose answer is ill-conditioned is left out of the tables rather than
written with an instant that a sound program could miss: a crossing within 60 s of either end of
the window, an altitude that changes by less than 0.5 degrees an hour at a crossing, or a highest
or lowest altitude within 0.1 degrees of the target (a crossing there would hang on arcseconds).

The cases come from fixed formulas, not from a random generator, so every run writes the same
bytes.
"""

import datetime
import math
import os
import sys
import warnings

import erfa
import numpy as np

import astropy.units as u
from astropy.coordinates import (
    AltAz,
    BarycentricMeanEcliptic,
    EarthLocation,
    SkyCoord,
    get_body,
    solar_system_ephemeris,
)
from astropy.table import QTable
from astropy.time import Time
from astropy.utils import iers

# Offline: nothing is downloaded, and the bundled tables serve beyond their dates.
iers.conf.auto_download = False
iers.conf.iers_degraded_accuracy = "ignore"

# UTC after the last leap second known to this astropy is taken to stay as it is, as in ERFA.
warnings.filterwarnings("ignore", category=iers.IERSStaleWarning)
warnings.filterwarnings("ignore", message=".*dubious year.*")

# Earth orientation: UT1 = UTC, no polar motion, no celestial pole offsets, for every date.
iers.earth_orientation_table.set(
    iers.IERS(
        QTable(
            {
                "MJD": [0.0, 200000.0] * u.d,
                "UT1_UTC": [0.0, 0.0] * u.s,
                "PM_x": [0.0, 0.0] * u.arcsec,
                "PM_y": [0.0, 0.0] * u.arcsec,
                "dX_2000A": [0.0, 0.0] * u.arcsec,
                "dY_2000A": [0.0, 0.0] * u.arcsec,
            }
        )
    )
)
solar_system_ephemeris.set("builtin")

# (latitude, longitude east, height in m); 49.5 N 15 E at 0 m is the classic site.
SITES = [
    (-60.0, -68.0, 0.0),
    (-45.0, 170.0, 300.0),
    (-33.9, 18.4, 10.0),
    (0.0, -78.5, 2800.0),
    (19.8, -155.5, 4200.0),
    (31.9, -111.6, 2100.0),
    (40.7, -74.0, 10.0),
    (49.5, 15.0, 0.0),
    (50.1, 14.4, 250.0),
    (55.8, 37.6, 150.0),
    (60.2, 24.9, 20.0),
    (64.1, -21.9, 30.0),
    (65.0, 25.0, 0.0),
]
CLASSIC_SITE = (49.5, 15.0, 0.0)

TWILIGHTS = [-18.0, -12.0, -6.0, 0.0]
STAR_ALTITUDES = [-5.0, 0.0, 20.0, 35.0]

GOLDEN = (math.sqrt(5.0) - 1.0) / 2.0

# Declinations from the far south to near the north pole, none culminating within 0.5 degrees of
# a test altitude at any site (round ones would graze at round latitudes: 30 S culminates at 0
# below the pole at 60 S); right ascensions spread by the golden ratio.
STAR_DECLINATIONS = [-79.5, -68.5, -60.6, -48.5, -41.5, -28.5, -18.5, -12.0, -3.5, 0.0, 3.5,
                     12.0, 18.5, 31.5, 38.5, 51.5, 59.0, 67.2, 73.5, 81.2, 85.5]
STARS = [(round(math.fmod((i + 0.37) * GOLDEN, 1.0) * 360.0, 4), dec)
         for i, dec in enumerate(STAR_DECLINATIONS)]

GRID_STEP_S = 900.0
WINDOW_S = 86400.0
EDGE_MARGIN_S = 60.0
MIN_RATE_DEG_PER_S = 0.5 / 3600.0
EXTREME_MARGIN_DEG = 0.1
ROOT_TOLERANCE_DEG = 1e-9
CHECK_TOLERANCE_DEG = 1e-6
CHECK_HALF_WIDTH_S = 0.05

JD_OFFSET = 2400000


def frac(x):
    return x - math.floor(x)


def julian_day_at_midnight(date):
    # Proleptic Gregorian ordinal 1 (1 January of year 1) begins at JD 1721425.5.
    return date.toordinal() + 1721424.5


def instant_text(jd1, jd2):
    return "%.7f" % ((jd1 - JD_OFFSET) + jd2)


def observer(lat, lon, height):
    return EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, height * u.m, ellipsoid="WGS84")


def altaz_frame(time, location):
    return AltAz(obstime=time, location=location, pressure=0.0 * u.hPa)


def sun_altitude(jd1, jd2, lat, lon, height):
    location = observer(lat, lon, height)
    time = Time(jd1, jd2, format="jd", scale="utc")
    return get_body("sun", time, location).transform_to(altaz_frame(time, location)).alt.deg


def star_altitude(jd1, jd2, lat, lon, height, ra, dec):
    location = observer(lat, lon, height)
    time = Time(jd1, jd2, format="jd", scale="utc")
    star = SkyCoord(ra * u.deg, dec * u.deg, frame="icrs")
    return star.transform_to(altaz_frame(time, location)).alt.deg


class Windows:
    """Search windows, one per site and evening date (and star), each a function of seconds
    after its start."""

    def __init__(self, cases, altitude):
        # cases: list of dicts with lat, lon, height, date and, for stars, ra and dec.
        self.cases = cases
        self.altitude = altitude
        self.jd1 = np.array([julian_day_at_midnight(c["date"]) for c in cases])
        self.jd2 = np.array([0.5 - c["lon"] / 360.0 for c in cases])
        self.params = {key: np.array([c[key] for c in cases], dtype=float)
                       for key in cases[0] if key != "date"}

    def __call__(self, index, seconds):
        args = {key: values[index] for key, values in self.params.items()}
        return self.altitude(self.jd1[index], self.jd2[index] + seconds / 86400.0, **args)


def refine_roots(f, index, lo, hi, f_lo, f_hi, target):
    """Illinois regula falsi on the brackets [lo, hi] (seconds) of f(index, s) - target."""
    a, b = lo.copy(), hi.copy()
    fa, fb = f_lo - target, f_hi - target
    root = np.where(np.abs(fa) < np.abs(fb), a, b)
    side = np.zeros(len(a), dtype=int)
    todo = np.ones(len(a), dtype=bool)
    for _ in range(100):
        if not todo.any():
            break
        w = np.nonzero(todo)[0]
        c = (a[w] * fb[w] - b[w] * fa[w]) / (fb[w] - fa[w])
        fc = f(index[w], c) - target[w]
        root[w] = c
        done = np.abs(fc) < ROOT_TOLERANCE_DEG
        same_b = (fc * fb[w] > 0) & ~done
        same_a = ~same_b & ~done
        wb, wa = w[same_b], w[same_a]
        b[wb], fb[wb] = c[same_b], fc[same_b]
        fa[wb[side[wb] == -1]] *= 0.5
        side[wb] = -1
        a[wa], fa[wa] = c[same_a], fc[same_a]
        fb[wa[side[wa] == 1]] *= 0.5
        side[wa] = 1
        todo[w[done]] = False
    if todo.any():
        raise RuntimeError("root finding did not converge")
    return root


def crossings(windows, targets):
    """For every window and target: (rows, skipped) where rows[(w, t)] is a sorted list of
    (seconds, upward) of the crossings inside the window, and skipped the set of (w, t) whose
    answer is ill-conditioned."""
    n = len(windows.cases)
    steps = np.arange(-2, int(WINDOW_S / GRID_STEP_S) + 3) * GRID_STEP_S
    index = np.repeat(np.arange(n), len(steps))
    grid_s = np.tile(steps, n)
    alt = windows(index, grid_s).reshape(n, len(steps))

    # Highest and lowest altitudes, from the parabola through a grid extreme and its neighbours.
    left, mid, right = alt[:, :-2], alt[:, 1:-1], alt[:, 2:]
    is_extreme = (mid - left) * (right - mid) <= 0
    curvature = left - 2 * mid + right
    with np.errstate(divide="ignore", invalid="ignore"):
        vertex = np.where(curvature != 0, mid - (right - left) ** 2 / (8 * curvature), mid)

    skipped = set()
    brackets = []  # (window, target index, step index)
    for t, target in enumerate(targets):
        near = is_extreme & (np.abs(vertex - target) < EXTREME_MARGIN_DEG)
        for w in np.nonzero(near.any(axis=1))[0]:
            skipped.add((w, t))
        above = alt >= target
        w_idx, k_idx = np.nonzero(above[:, :-1] != above[:, 1:])
        brackets.extend((w, t, k) for w, k in zip(w_idx, k_idx))

    rows = {(w, t): [] for w in range(n) for t in range(len(targets))}
    if not brackets:
        return rows, skipped
    bw = np.array([b[0] for b in brackets])
    bt = np.array([b[1] for b in brackets])
    bk = np.array([b[2] for b in brackets])
    target = np.array(targets)[bt]
    root = refine_roots(windows, bw, steps[bk], steps[bk + 1], alt[bw, bk], alt[bw, bk + 1], target)

    # Check each root: the altitude equals the target, and changes sign within 0.05 s of it.
    h = CHECK_HALF_WIDTH_S
    check = windows(np.tile(bw, 3), np.concatenate([root - h, root, root + h])) - np.tile(target, 3)
    before, at, after = np.split(check, 3)
    if np.any(np.abs(at) > CHECK_TOLERANCE_DEG) or np.any(before * after > 0):
        raise RuntimeError("a crossing failed its check")
    rate = (after - before) / (2 * h)
    upward = alt[bw, bk + 1] > alt[bw, bk]

    for w, t, s, up, r in zip(bw, bt, root, upward, rate):
        if min(abs(s), abs(s - WINDOW_S)) < EDGE_MARGIN_S:
            skipped.add((w, t))
        if 0.0 <= s <= WINDOW_S:
            if abs(r) < MIN_RATE_DEG_PER_S:
                skipped.add((w, t))
            rows[(w, t)].append((s, bool(up)))
    for found in rows.values():
        found.sort()
    return rows, skipped


def crossing_text(windows, w, found):
    if found is None:
        return "-"
    return instant_text(windows.jd1[w], windows.jd2[w] + found / 86400.0)


def site_text(lat, lon, height):
    return ["%g" % lat, "%g" % lon, "%g" % height]


def write_table(directory, name, header, rows):
    with open(os.path.join(directory, name), "w", encoding="ascii", newline="\n") as out:
        out.write("\t".join(header) + "\n")
        for row in rows:
            out.write("\t".join(row) + "\n")
    print("%s: %d rows" % (name, len(rows)), file=sys.stderr)


def twilight_dates():
    """Evenings from 2020 to 2030: each year near both equinoxes and both solstices (a few days
    off, differently each year) and one date of mid-season, plus a leap day and a New Year's
    Eve."""
    cardinal = [(3, 20), (6, 21), (9, 22), (12, 21)]
    mid_season = [(1, 15), (2, 4), (4, 15), (5, 5), (7, 15), (8, 7), (10, 15), (11, 7)]
    dates = []
    for i, year in enumerate(range(2020, 2031)):
        for j, (month, day) in enumerate(cardinal):
            shift = (3 * i + 2 * j) % 7 - 3
            dates.append(datetime.date(year, month, day) + datetime.timedelta(days=shift))
        month, day = mid_season[i % len(mid_season)]
        dates.append(datetime.date(year, month, day))
    dates += [datetime.date(2024, 2, 29), datetime.date(2029, 12, 31)]
    return sorted(dates)


def make_sun_twilight():
    cases = [dict(lat=lat, lon=lon, height=height, date=date)
             for lat, lon, height in SITES for date in twilight_dates()]
    windows = Windows(cases, sun_altitude)
    found, skipped = crossings(windows, TWILIGHTS)
    rows = []
    for w, case in enumerate(cases):
        for t, twilight in enumerate(TWILIGHTS):
            if (w, t) in skipped:
                continue
            roots = found[(w, t)]
            evening = next((s for s, up in roots if not up), None)
            after = -1.0 if evening is None else evening
            morning = next((s for s, up in roots if up and s > after), None)
            rows.append(site_text(case["lat"], case["lon"], case["height"])
                        + [case["date"].isoformat(), "%g" % twilight,
                           crossing_text(windows, w, evening), crossing_text(windows, w, morning)])
    print("sun_twilight.tsv: %d rows left out as ill-conditioned" % len(skipped), file=sys.stderr)
    return rows


def star_dates(site_number):
    """Three evenings for each site, spread over 2020 to 2030 and over the seasons."""
    first = datetime.date(2020, 1, 1)
    span = (datetime.date(2030, 12, 31) - first).days
    return [first + datetime.timedelta(days=int(frac((3 * site_number + j + 1) * GOLDEN) * span))
            for j in range(3)]


def make_star_crossings():
    cases = [dict(lat=lat, lon=lon, height=height, date=date, ra=ra, dec=dec)
             for n, (lat, lon, height) in enumerate(SITES) for date in star_dates(n)
             for ra, dec in STARS]
    windows = Windows(cases, star_altitude)
    found, skipped = crossings(windows, STAR_ALTITUDES)
    rows = []
    for w, case in enumerate(cases):
        for t, altitude in enumerate(STAR_ALTITUDES):
            if (w, t) in skipped:
                continue
            roots = found[(w, t)]
            rise = next((s for s, up in roots if up), None)
            set_ = next((s for s, up in roots if not up), None)
            rows.append(site_text(case["lat"], case["lon"], case["height"])
                        + [case["date"].isoformat(), "%.4f" % case["ra"], "%.4f" % case["dec"],
                           "%g" % altitude, crossing_text(windows, w, rise),
                           crossing_text(windows, w, set_)])
    print("star_crossings.tsv: %d rows left out as ill-conditioned" % len(skipped), file=sys.stderr)
    return rows


def decimal_instants(first, last, count, step):
    """count instants between two UTC Julian dates, spread by an irrational step, each a whole
    number of 1e-7 days so that the written text is the instant computed with. Returns (jd1, jd2)
    with jd1 a whole number of days and jd2 the fraction, as for Time."""
    ticks = [int(round((first + frac(0.5 + k * step) * (last - first) - JD_OFFSET) * 1e7))
             for k in range(count)]
    return split_ticks(ticks)


def split_ticks(ticks):
    jd1 = np.array([JD_OFFSET + t // 10**7 for t in ticks], dtype=float)
    jd2 = np.array([(t % 10**7) / 1e7 for t in ticks])
    return jd1, jd2


def leap_second_day(jd):
    day = datetime.date.fromordinal(int(math.floor(jd - 1721424.5)))
    after = day + datetime.timedelta(days=1)
    return (erfa.dat(day.year, day.month, day.day, 0.0)
            != erfa.dat(after.year, after.month, after.day, 0.0))


def light_time_directions():
    ecliptic = [(lon, 0.0) for lon in range(0, 360, 15)]
    ecliptic += [(90.0, 90.0), (0.0, -90.0), (45.0, 30.0), (200.0, -30.0), (300.0, 60.0)]
    coords = SkyCoord([lon for lon, _ in ecliptic] * u.deg, [lat for _, lat in ecliptic] * u.deg,
                      frame=BarycentricMeanEcliptic(equinox="J2000")).icrs
    directions = list(zip(coords.ra.deg, coords.dec.deg))
    directions += [(0.0, 90.0), (0.0, -90.0)]
    # Points spread evenly over the sphere.
    count = 24
    for k in range(count):
        dec = math.degrees(math.asin(1.0 - 2.0 * (k + 0.5) / count))
        directions.append((frac(k * GOLDEN) * 360.0, dec))
    return [(round(ra, 6) % 360.0, round(dec, 6)) for ra, dec in directions]


def make_light_time():
    directions = light_time_directions()
    count = 6 * len(directions)
    jd1, jd2 = decimal_instants(2447892.5, 2466154.5, count, math.sqrt(2.0) - 1.0)  # 1990-2040
    # On a day that ends with a leap second the Julian date of UTC stretches over 86 401 s, and
    # TDB - UTC taken as a difference of Julian dates differs from the clock's by up to 1 s: no
    # such days. The days before and after the leap seconds at the ends of 1998 and 2016 instead.
    ordinary = np.array([not leap_second_day(a + b) for a, b in zip(jd1, jd2)])
    leap_jd1, leap_jd2 = split_ticks([511784900000, 511795100000, 577534900000, 577545100000])
    jd1 = np.concatenate([jd1[ordinary], leap_jd1])
    jd2 = np.concatenate([jd2[ordinary], leap_jd2])
    count = len(jd1)
    ra = np.array([directions[k % len(directions)][0] for k in range(count)])
    dec = np.array([directions[k % len(directions)][1] for k in range(count)])
    time = Time(jd1, jd2, format="jd", scale="utc")
    star = SkyCoord(ra * u.deg, dec * u.deg, frame="icrs")
    geocentre = EarthLocation.from_geocentric(np.zeros(count), np.zeros(count), np.zeros(count),
                                              unit=u.m)
    helio = time.light_travel_time(star, "heliocentric", location=geocentre).to_value(u.s)
    bary = time.light_travel_time(star, "barycentric", location=geocentre).to_value(u.s)
    tdb = time.tdb
    tdb_minus_utc = ((tdb.jd1 - time.jd1) + (tdb.jd2 - time.jd2)) * 86400.0
    order = np.lexsort((jd2, jd1))
    return [[instant_text(jd1[k], jd2[k]), "%.6f" % ra[k], "%.6f" % dec[k], "%.6f" % helio[k],
             "%.6f" % bary[k], "%.6f" % tdb_minus_utc[k]] for k in order]


def moon_view(jd1, jd2, lat, lon, height):
    location = observer(lat, lon, height)
    time = Time(jd1, jd2, format="jd", scale="utc")
    frame = altaz_frame(time, location)
    moon = get_body("moon", time, location)
    sun = get_body("sun", time, location)
    # Phase angle at the Moon from the observer's distances of the Sun and the Moon and their
    # elongation; the illuminated fraction follows from it.
    elongation = sun.separation(moon).rad
    r_sun, r_moon = sun.distance.to_value(u.km), moon.distance.to_value(u.km)
    phase = np.arctan2(r_sun * np.sin(elongation), r_moon - r_sun * np.cos(elongation))
    return frame, moon.transform_to(frame), (1.0 + np.cos(phase)) / 2.0


def make_moon():
    wanted = 300
    candidates = 2 * wanted
    jd1, jd2 = decimal_instants(2458849.5, 2462867.5, candidates, math.sqrt(3.0) - 1.0)  # 2020-2030
    site = np.array([SITES[k % len(SITES)] for k in range(candidates)])
    lat, lon, height = site[:, 0], site[:, 1], site[:, 2]
    _, moon, _ = moon_view(jd1, jd2, lat, lon, height)
    # Near the zenith and the nadir the azimuth turns on arcseconds: leave those instants out.
    keep = np.nonzero(np.abs(moon.alt.deg) <= 80.0)[0][:wanted]
    jd1, jd2, lat, lon, height = jd1[keep], jd2[keep], lat[keep], lon[keep], height[keep]
    frame, moon, illumination = moon_view(jd1, jd2, lat, lon, height)

    # Every third row a star within 5 degrees of the Moon, placed by separation and position
    # angle in the site's sky; the others from the star list.
    near = np.arange(len(keep)) % 3 == 0
    offset = moon.directional_offset_by(
        (np.array([frac(k * (math.sqrt(5.0) - 2.0)) for k in range(len(keep))]) * 360.0) * u.deg,
        (0.2 + 4.7 * np.array([frac(k * GOLDEN) for k in range(len(keep))])) * u.deg)
    placed = SkyCoord(offset.az, offset.alt, frame=frame).icrs
    listed = np.array([STARS[k % len(STARS)] for k in range(len(keep))])
    star_ra = np.round(np.where(near, placed.ra.deg, listed[:, 0]), 6) % 360.0
    star_dec = np.round(np.where(near, placed.dec.deg, listed[:, 1]), 6)
    star = SkyCoord(star_ra * u.deg, star_dec * u.deg, frame="icrs").transform_to(frame)
    separation = moon.separation(star).deg

    rows = []
    for k in np.lexsort((jd2, jd1)):
        rows.append(site_text(lat[k], lon[k], height[k])
                    + [instant_text(jd1[k], jd2[k]), "%.6f" % moon.alt.deg[k],
                       "%.6f" % moon.az.deg[k], "%.6f" % illumination[k], "%.6f" % star_ra[k],
                       "%.6f" % star_dec[k], "%.6f" % separation[k]])
    return rows


def main():
    if len(sys.argv) != 2:
        print("usage: %s DIRECTORY" % sys.argv[0], file=sys.stderr)
        return 2
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    site = site_text(*CLASSIC_SITE)
    tables = [
        ("sun_twilight.tsv",
         ["lat_deg", "lon_deg", "height_m", "date", "twilight_deg", "evening", "morning"],
         make_sun_twilight()),
        ("star_crossings.tsv",
         ["lat_deg", "lon_deg", "height_m", "date", "ra_deg", "dec_deg", "altitude_deg",
          "rise", "set"],
         make_star_crossings()),
        ("light_time.tsv",
         ["utc", "ra_deg", "dec_deg", "helio_s", "bary_s", "tdb_minus_utc_s"],
         make_light_time()),
        ("moon.tsv",
         ["lat_deg", "lon_deg", "height_m", "utc", "alt_deg", "az_deg", "illumination",
          "star_ra_deg", "star_dec_deg", "separation_deg"],
         make_moon()),
    ]
    for name, header, rows in tables:
        if header[0] == "lat_deg" and not any(row[:3] == site for row in rows):
            raise RuntimeError("%s lacks the classic site" % name)
        write_table(directory, name, header, rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
