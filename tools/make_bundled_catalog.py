#!/usr/bin/python3
"""Writes the bundled catalog data/katal.dat from the GCVS records it was made of.

    tools/make_bundled_catalog.py ../shared/data/katal-gcvs.tsv data/katal.dat

The table holds, line by line in the catalog's order, the raw GCVS field texts of each star
(decimals padded with zeros). Each catalog line is its name and eight numbers in fixed columns,
then a group with the exact J2000 position, `{ra=hh:mm:ss.s dec=±dd:mm:ss}`, as GCVS gives it.
No `scale` field: the epochs are heliocentric, which is the scale the true sky takes by default,
while under the classic sky a `scale` field would move a star's minima. No `min2` either: the
table has no Min II. Run once; a run writes the committed file byte for byte again.
"""

import csv
import decimal
import re
import sys
from decimal import Decimal

# Algol's line takes the epoch, period and duration from AAVSO VSX (OID 26202): the GCVS
# elements predict its minima some four hours early today.
ALGOL = "BETA Per"
ALGOL_EPOCH = Decimal("2457675.72")
ALGOL_PERIOD = "2.867343"
ALGOL_DURATION_PERCENT = Decimal(14)

KB = {"EA": 1, "EB": 2, "EW": 3}


def rounded(value, places):
    """Half away from zero to `places` decimals, as text."""
    step = Decimal(1).scaleb(-places)
    return str(value.quantize(step, rounding=decimal.ROUND_HALF_UP))


def significant(text):
    """A GCVS number without the zeros its import padded it with."""
    return text.rstrip("0").rstrip(".") if "." in text else text


def sexagesimal(text, units):
    """"3h8m10.1s" or "+40d57m20s" -> its sign ("" or "-"), whole part, minutes and seconds."""
    match = re.fullmatch(r"([+-]?)(\d+)%s(\d+)m(\d+(?:\.\d+)?)s" % units, text)
    if not match:
        sys.exit("not a position: %r" % text)
    sign, whole, minutes, seconds = match.groups()
    return ("-" if sign == "-" else ""), int(whole), int(minutes), seconds


def two_digits(seconds):
    """Seconds as GCVS writes them, with two digits before the point: "9.9" -> "09.9"."""
    whole, point, fraction = seconds.partition(".")
    return whole.zfill(2) + point + fraction


def catalog_line(row):
    magmax = Decimal(row["magmax"])
    magmin = Decimal(row["min1"])
    if row["min1_is_amplitude"] == "yes":
        magmin += magmax
    epoch = Decimal(row["epoch_gcvs"])
    period = significant(row["period_gcvs"])
    percent = Decimal(row["D_gcvs"])
    if row["name"] == ALGOL:
        epoch, period, percent = ALGOL_EPOCH, ALGOL_PERIOD, ALGOL_DURATION_PERCENT
    duration = percent * Decimal(period) * 24 / 100

    _, ra_h, ra_m, ra_s = sexagesimal(row["ra"], "h")
    dec_sign, dec_d, dec_m, dec_s = sexagesimal(row["de"], "d")
    ra_hours = ra_h + Decimal(ra_m) / 60 + Decimal(ra_s) / 3600
    dec_degrees = dec_d + Decimal(dec_m) / 60 + Decimal(dec_s) / 3600
    dec_whole = int(dec_degrees.quantize(Decimal(1), rounding=decimal.ROUND_HALF_UP))
    if dec_sign:
        dec_whole = -dec_whole

    numbers = "%6s%6s%11s%13s%7s%6s%4d%2d" % (
        rounded(magmax, 2), rounded(magmin, 2), rounded(epoch - 2400000, 4), period,
        rounded(duration, 1), rounded(ra_hours, 2), dec_whole, KB[row["type"][:2]])
    ra = "%02d:%02d:%s" % (ra_h, ra_m, two_digits(ra_s))
    dec = "%s%02d:%02d:%s" % (dec_sign or "+", dec_d, dec_m, two_digits(dec_s))
    return "%-9s%s {ra=%s dec=%s}" % (row["name"], numbers, ra, dec)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_bundled_catalog.py KATAL-GCVS.TSV KATAL.DAT")
    with open(sys.argv[1], encoding="ascii", newline="") as table:
        rows = csv.DictReader((line for line in table if not line.startswith("#")), delimiter="\t")
        lines = [catalog_line(row) for row in rows]
    with open(sys.argv[2], "w", encoding="ascii", newline="") as out:
        out.writelines(line + "\r\n" for line in lines)


if __name__ == "__main__":
    main()
