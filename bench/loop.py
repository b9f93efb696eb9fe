#!/usr/bin/env python3
"""The shape of the whole prestige loop, measured with the autoplay bot.

Plays `tapbattle sim --hours 8` with the bot's prestige rule at each tapping
pace (seed 1), reads the CSV (one row per zone reached: time, zone, run, ...)
and checks what a player of the genre expects from prestige:

  resets in 8 h                          at least 3
  each run's highest zone                above the run before it (the last run,
                                         cut by the clock: at least as far as the
                                         run before it was at the same age)
  the first run's wall zone, in run 2    reached at least 3 times faster

The wall is the first zone of the first run from which the median stall over
five zones exceeds 5 minutes (as bench/balance.py has it). A run's time to a
zone counts from the run's first row.

  python3 bench/loop.py [--exe build/tapbattle] [--taps 2,5] [--seed 1] [--hours 8] [--keep DIR]
                        [--png PREFIX] [--assets DIR]

--assets DIR plays a catalogue tried out before it is pasted into database.sql
(a folder holding its database.sqlite), as bench/balance.py has it.

--png PREFIX draws, for each pace, PREFIX-TAPS.png: every run's zone over the
time since its own start (run 0 blue, then orange, green, ...), on the grid
of bench/balance.py, the first run's wall as a tick on the left edge.

Exit status: 0 every figure in range, 1 some figure out of range, 2 bad use.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

WALL_STALL = 300.0
WALL_SPAN = 5


def read_runs(path):
    runs = {}
    with open(path) as f:
        header = f.readline().strip().split(",")
        if header[:3] != ["time", "zone", "run"]:
            raise ValueError("%s: not a sim --csv file" % path)
        for line in f:
            cells = line.strip().split(",")
            if len(cells) >= 3:
                runs.setdefault(int(cells[2]), []).append((float(cells[0]), int(cells[1])))
    return [runs[k] for k in sorted(runs)]


def wall_of(rows, end):
    reached = {}
    for t, z in rows:
        reached.setdefault(z, t)
    zones = sorted(reached)
    stalls = {}
    for i, z in enumerate(zones):
        nxt = zones[i + 1] if i + 1 < len(zones) else None
        stalls[z] = (reached[nxt] if nxt is not None else end) - reached[z]
    for i in range(len(zones)):
        if statistics.median(stalls[z] for z in zones[i:i + WALL_SPAN]) > WALL_STALL:
            return zones[i]
    return None


def analyse(runs, end):
    out = {"resets": len(runs) - 1, "runs": []}
    for i, rows in enumerate(runs):
        stop = runs[i + 1][0][0] if i + 1 < len(runs) else end
        out["runs"].append({"start_min": round(rows[0][0] / 60, 1), "length_min": round((stop - rows[0][0]) / 60, 1),
                            "max_zone": max(z for _, z in rows)})
    first_end = runs[1][0][0] if len(runs) > 1 else end
    wall = wall_of(runs[0], first_end)
    out["first_wall"] = wall
    if wall is not None and len(runs) > 1:
        t1 = next(t for t, z in runs[0] if z >= wall) - runs[0][0][0]
        second = [t for t, z in runs[1] if z >= wall]
        t2 = second[0] - runs[1][0][0] if second else None
        out["wall_min_run1"] = round(t1 / 60, 1)
        out["wall_min_run2"] = None if t2 is None else round(t2 / 60, 1)
        out["speedup"] = None if not t2 else round(t1 / max(t2, 1e-9), 1)
    # The runs a reset ended each pass the one before. The last run is cut by
    # the clock (zones never pass faster than the fight's animations allow, so
    # a run begun late cannot reach the last best in time): it must be at
    # least as far as the run before it was at the same age.
    maxes = [r["max_zone"] for r in out["runs"][:-1]]
    out["ok_resets"] = out["resets"] >= 3
    out["ok_further"] = all(b > a for a, b in zip(maxes, maxes[1:]))
    if len(runs) > 1:
        last, before = runs[-1], runs[-2]
        age = end - last[0][0]
        then = max(z for t, z in before if t - before[0][0] <= age)
        out["last_run"] = {"age_min": round(age / 60, 1), "zone": out["runs"][-1]["max_zone"], "before_at_age": then}
        out["ok_further"] = out["ok_further"] and out["runs"][-1]["max_zone"] >= then
    out["ok_speedup"] = (out.get("speedup") or 0) >= 3
    return out


def main():
    parser = argparse.ArgumentParser(description="The shape of the prestige loop, measured with the autoplay bot.")
    parser.add_argument("--exe", default="build/tapbattle")
    parser.add_argument("--taps", default="2,5")
    parser.add_argument("--seed", default="1")
    parser.add_argument("--hours", default="8")
    parser.add_argument("--keep")
    parser.add_argument("--png", default="")
    parser.add_argument("--assets", default="")
    args = parser.parse_args()
    folder = args.keep or tempfile.mkdtemp()
    os.makedirs(folder, exist_ok=True)
    ok = True
    for taps in args.taps.split(","):
        csv = os.path.join(folder, "loop-%s.csv" % taps)
        line = subprocess.run([args.exe, "sim", "--hours", args.hours, "--taps-per-second", taps, "--seed", args.seed,
                               "--json", "--csv", csv] + (["--assets", args.assets] if args.assets else []), check=True, capture_output=True, text=True).stdout
        summary = json.loads(line.strip().splitlines()[-1])
        result = analyse(read_runs(csv), float(summary["simulated_seconds"]))
        print("%s taps/s: resets %d, first wall zone %s, reached in %s min (run 1) and %s min (run 2): x%s" % (
            taps, result["resets"], result["first_wall"], result.get("wall_min_run1"), result.get("wall_min_run2"),
            result.get("speedup")))
        print("  run  start(min)  length(min)  highest zone")
        for i, r in enumerate(result["runs"]):
            cut = "  (cut by the clock)" if i == len(result["runs"]) - 1 else ""
            print("  %3d  %10.1f  %11.1f  %12d%s" % (i, r["start_min"], r["length_min"], r["max_zone"], cut))
        if "last_run" in result:
            print("  last run after %(age_min)s min: zone %(zone)s; the run before at that age: zone %(before_at_age)s" %
                  result["last_run"])
        print("  artifacts owned %s, prestige points %s, lifetime %s" % (
            summary.get("artifacts_owned"), summary.get("prestige_points"), summary.get("lifetime_prestige")))
        checks = [("at least 3 resets", result["ok_resets"]), ("every run further", result["ok_further"]),
                  ("wall zone 3x faster in run 2", result["ok_speedup"])]
        print("  " + ", ".join(("%s: %s" % (name, "yes" if good else "NO")) for name, good in checks))
        ok = ok and all(good for _, good in checks)
        if args.png:
            sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
            import balance
            runs = read_runs(csv)
            drawn = []
            for i, rows in enumerate(runs):
                start = rows[0][0]
                stop = runs[i + 1][0][0] if i + 1 < len(runs) else float(summary["simulated_seconds"])
                drawn.append(([(t - start, z) for t, z in rows],
                              {"hours": (stop - start) / 3600, "wall_zone": result["first_wall"] if i == 0 else None}))
            balance.HOURS = max(1, int(max(d[1]["hours"] for d in drawn) + 0.999))
            balance.write_png("%s-%s.png" % (args.png, taps), drawn)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
