#!/usr/bin/env python3
"""The shape of the first run, measured with the autoplay bot.

Plays `tapbattle sim --no-prestige` for four simulated hours at each tapping
pace (seed 1, greedy buying), or reads runs already made, and checks the
figures a first run should meet:

  zone at 15 min        10-25      zone at 1 h           45-70
  zone at 4 h           65-90      highest zone in 4 h   100 at most
  zone 51 reached       30-70 min  wall zone             below 100
  longest stall in 1 h  under 10 min
  first-tick kills      30-90 % of the regular opponents of zones 31-50,
                        under 5 % from zone 60 on
  highest hero level    600 at most at 4 h
  idle coins            never above 10x the best next purchase for more than 10 min

A stall is the time from reaching a zone to reaching the next (the zone the
run ends in stalls until the end). The wall is the first zone from which the
median stall over five zones exceeds 5 minutes. Stalls "in the first hour" are
the parts of stalls that lie before the one-hour mark.

  python3 bench/balance.py [--exe build/tapbattle] [--taps 2,5] [--seed 1]
                           [--assets DIR] [--keep DIR]
  python3 bench/balance.py --read CSV SUMMARY [--read CSV SUMMARY ...]

--keep DIR leaves each run's CSV (first-run-TAPS.csv) and summary there.
--png FILE draws the zone reached over the four hours, one line per run (blue,
orange, green, ...), on a grid of half hours and ten zones, with the target
windows at 15 minutes, 1 hour and 4 hours as grey bars and the wall zones as
short ticks on the left edge in the run's colour.
Exit status: 0 every figure in range, 1 some figure out of range, 2 bad use.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import struct
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

HOURS = 4
WALL_STALL = 300.0  # seconds: the median stall that makes a wall
WALL_SPAN = 5  # zones the median is taken over


def read_rows(path):
    """(time, zone, run) of every row of the first run."""
    rows = []
    with open(path) as f:
        header = f.readline().strip().split(",")
        if header[:6] != ["time", "zone", "run", "dps", "tap", "coins"]:
            raise ValueError("%s: not a sim --csv file (header %s)" % (path, ",".join(header)))
        for line in f:
            cells = line.strip().split(",")
            if len(cells) < 6:
                continue
            if int(cells[2]) == 0:
                rows.append((float(cells[0]), int(cells[1])))
    return rows


def analyse(rows, summary):
    """The figures of one run: a dict name -> value."""
    end = float(summary["simulated_seconds"])
    reached = {}
    for t, z in rows:
        reached.setdefault(z, t)
    zones = sorted(reached)

    def zone_at(seconds):
        return max((z for z, t in reached.items() if t <= seconds), default=0)

    # Stalls: from reaching a zone to reaching the next one up.
    stalls = {}
    for i, z in enumerate(zones):
        nxt = zones[i + 1] if i + 1 < len(zones) else None
        stalls[z] = (reached[nxt] if nxt is not None else end) - reached[z]

    wall = None
    for i in range(len(zones)):
        # Near the end of the run the window is shorter; its last stall is still open.
        window = zones[i:i + WALL_SPAN]
        if statistics.median(stalls[z] for z in window) > WALL_STALL:
            wall = zones[i]
            break

    hour = 3600.0
    longest_in_hour = 0.0
    for i, z in enumerate(zones):
        start = reached[z]
        if start >= hour:
            break
        stop = min(start + stalls[z], hour)
        longest_in_hour = max(longest_in_hour, stop - start)

    kills = {int(z): v for z, v in summary.get("first_tick_kills", {}).items()}

    def kill_share(lo, hi):
        killed = sum(v[0] for z, v in kills.items() if lo <= z <= hi)
        met = sum(v[1] for z, v in kills.items() if lo <= z <= hi)
        return 100.0 * killed / met if met else None

    return {
        "zone_15m": zone_at(900),
        "zone_1h": zone_at(3600),
        "zone_4h": zone_at(4 * 3600),
        "max_zone": zones[-1] if zones else 0,
        "zone51_min": reached[51] / 60 if 51 in reached else None,
        "wall_zone": wall,
        "wall_median_min": (statistics.median(stalls[z] for z in zones[zones.index(wall):][:WALL_SPAN]) / 60
                            if wall is not None else None),
        "longest_stall_1h_min": longest_in_hour / 60,
        "kills_31_50_pct": kill_share(31, 50),
        "kills_60_pct": kill_share(60, 10 ** 9),
        "max_hero_level": summary.get("max_hero_level"),
        "idle_coins_min": summary.get("idle_coins_longest_seconds", 0) / 60,
        "hours": end / 3600,
    }


# name, label, test(value) -> bool, the range as text
TARGETS = [
    ("zone_15m", "zone at 15 min", lambda v: 10 <= v <= 25, "10-25"),
    ("zone_1h", "zone at 1 h", lambda v: 45 <= v <= 70, "45-70"),
    ("zone_4h", "zone at 4 h", lambda v: 65 <= v <= 90, "65-90"),
    ("max_zone", "highest zone", lambda v: v <= 100, "<= 100"),
    ("zone51_min", "zone 51 reached (min)", lambda v: v is not None and 30 <= v <= 70, "30-70"),
    ("wall_zone", "wall zone", lambda v: v is not None and v < 100, "< 100"),
    ("wall_median_min", "median stall at the wall (min)", lambda v: v is not None and v > 5, "> 5"),
    ("longest_stall_1h_min", "longest stall in 1 h (min)", lambda v: v < 10, "< 10"),
    ("kills_31_50_pct", "first-tick kills z31-50 (%)", lambda v: v is not None and 30 <= v <= 90, "30-90"),
    ("kills_60_pct", "first-tick kills z60+ (%)", lambda v: v is None or v < 5, "< 5"),
    ("max_hero_level", "highest hero level", lambda v: v is not None and v <= 600, "<= 600"),
    ("idle_coins_min", "longest idle coins (min)", lambda v: v <= 10, "<= 10"),
]


def fmt(v):
    if v is None:
        return "-"
    if isinstance(v, float):
        return "%.1f" % v
    return str(v)


def report(results):
    """results: list of (label, figures). Prints the table; True when all pass."""
    width = max(len(t[1]) for t in TARGETS)
    head = "%-*s  %-7s" % (width, "figure", "target") + "".join("  %12s" % label for label, _ in results)
    print(head)
    print("-" * len(head))
    good = True
    for name, label, test, text in TARGETS:
        cells = []
        for _, figures in results:
            v = figures.get(name)
            ok = test(v)
            good = good and ok
            cells.append("  %12s" % (fmt(v) + ("" if ok else " !")))
        print("%-*s  %-7s" % (width, label, text) + "".join(cells))
    print("(! out of range; run length %s h)" % ", ".join(fmt(f["hours"]) for _, f in results))
    return good


COLOURS = [(40, 90, 200), (230, 120, 20), (30, 150, 60), (180, 40, 160), (120, 120, 120)]


def write_png(path, runs, width=960, height=540):
    """runs: list of (rows, figures); the zone reached over time."""
    hours = HOURS * 3600.0
    top = max([100] + [z for rows, _ in runs for _, z in rows])
    top = (top + 9) // 10 * 10
    px = bytearray([255] * (width * height * 3))
    margin = 20

    def x_of(t):
        return margin + int((width - 2 * margin) * min(t, hours) / hours)

    def y_of(z):
        return height - margin - int((height - 2 * margin) * z / top)

    def put(x, y, rgb):
        if 0 <= x < width and 0 <= y < height:
            i = (y * width + x) * 3
            px[i:i + 3] = bytes(rgb)

    def line(x0, y0, x1, y1, rgb, thick=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(steps + 1):
            x = x0 + (x1 - x0) * k // steps
            y = y0 + (y1 - y0) * k // steps
            for d in range(thick):
                put(x, y + d, rgb)

    for half in range(0, HOURS * 2 + 1):  # a grid line every half hour
        x = x_of(half * 1800)
        line(x, y_of(0), x, y_of(top), (225, 225, 225))
    for z in range(0, top + 1, 10):
        line(x_of(0), y_of(z), x_of(hours), y_of(z), (225, 225, 225))
    for t, lo, hi in ((900, 10, 25), (3600, 45, 70), (4 * 3600, 65, 90)):
        for dx in range(-3, 4):
            line(x_of(t) + dx, y_of(hi), x_of(t) + dx, y_of(lo), (170, 170, 170))
    line(x_of(0), y_of(0), x_of(hours), y_of(0), (0, 0, 0))
    line(x_of(0), y_of(0), x_of(0), y_of(top), (0, 0, 0))
    for n, (rows, figures) in enumerate(runs):
        rgb = COLOURS[n % len(COLOURS)]
        best, last = 0, None
        for t, z in rows:
            if z <= best:
                continue
            best = z
            point = (x_of(t), y_of(z))
            if last:
                line(last[0], last[1], point[0], last[1], rgb, 2)  # the stall
                line(point[0], last[1], point[0], point[1], rgb, 2)
            last = point
        if last:
            line(last[0], last[1], x_of(figures["hours"] * 3600), last[1], rgb, 2)
        if figures.get("wall_zone"):
            line(x_of(0) - 12, y_of(figures["wall_zone"]), x_of(0) - 2, y_of(figures["wall_zone"]), rgb, 3)

    raw = b"".join(b"\x00" + bytes(px[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    partial = path + ".partial"
    with open(partial, "wb") as f:
        f.write(png)
    os.replace(partial, path)


def play(exe, taps, seed, assets, folder):
    csv = os.path.join(folder, "first-run-%s.csv" % taps)
    cmd = [exe, "sim", "--hours", str(HOURS), "--no-prestige", "--taps-per-second", str(taps), "--seed", str(seed),
           "--csv", csv, "--json"]
    if assets:
        cmd += ["--assets", assets]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    summary = json.loads(out.strip().splitlines()[-1])
    with open(os.path.join(folder, "first-run-%s.json" % taps), "w") as f:
        json.dump(summary, f)
    return csv, summary


def main():
    ap = argparse.ArgumentParser(description="The shape of the first run, measured with the autoplay bot.")
    ap.add_argument("--exe", default="build/tapbattle")
    ap.add_argument("--taps", default="2,5", help="tapping paces, comma-separated")
    ap.add_argument("--seed", default="1")
    ap.add_argument("--assets", default="")
    ap.add_argument("--keep", default="", help="folder to leave the CSV and summary files in")
    ap.add_argument("--read", nargs=2, action="append", metavar=("CSV", "SUMMARY"),
                    help="analyse a run already made instead of playing")
    ap.add_argument("--json", action="store_true", help="print the figures as JSON instead of the table")
    ap.add_argument("--png", default="", help="draw the zone reached over time into this PNG file")
    args = ap.parse_args()

    results = []
    drawn = []
    if args.read:
        for csv, summary_path in args.read:
            with open(summary_path) as f:
                text = f.read().strip().splitlines()[-1]
            rows = read_rows(csv)
            results.append((os.path.basename(csv), analyse(rows, json.loads(text))))
            drawn.append((rows, results[-1][1]))
    else:
        paces = [p.strip() for p in args.taps.split(",") if p.strip()]
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
        with tempfile.TemporaryDirectory() as scratch:
            folder = args.keep or scratch
            with ThreadPoolExecutor(max_workers=2) as pool:
                runs = list(pool.map(lambda p: play(args.exe, p, args.seed, args.assets, folder), paces))
            for pace, (csv, summary) in zip(paces, runs):
                rows = read_rows(csv)
                results.append(("%s taps/s" % pace, analyse(rows, summary)))
                drawn.append((rows, results[-1][1]))
    if args.png:
        write_png(args.png, drawn)
    if args.json:
        print(json.dumps({label: figures for label, figures in results}))
        good = all(t[2](f.get(t[0])) for _, f in results for t in TARGETS)
    else:
        good = report(results)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
