#!/usr/bin/env python3
"""The designer's sweep: many games of the autoplay bot, their targets and one report.

Plays `tapbattle sim` over seeds x tapping paces x options in parallel, for
any number of simulated hours, checks every target below per game, and
writes one HTML report (tables of targets with pass/fail per seed, plots of
the zone over time with resets marked, stalls, unspent currencies and the
top hero level). Exit status 1 when a target is out, 2 on bad use.

Suites (--suites, comma-separated; all by default):

  first       first run with videos (--no-prestige), --first-hours (4)
  novideo     first run with --video-fill 0
  decline     first run with --decline-offers
  noskills    first run with --no-skills (figures only, no targets)
  newplayer   the first ten minutes without videos at 3 and 5 taps a second
  long        --days (7) with prestige, video fill 1
  longnovideo the same with --video-fill 0
  noartifacts the same as long with --no-artifacts (held against long)
  loop        8 hours with prestige (the loop pictures)

Targets (a first-run target holds on at least 9 of 10 seeds of each pace;
a long-game target on every game):

  first       zone 10-25 at 15 min, 45-70 at 1 h, 65-90 at 4 h, at most 100
              in 4 h, zone 51 in 30-70 min, a wall before zone 100 (median
              stall over five zones above 5 min), longest stall in the first
              hour under 10 min, first-tick kills 30-90 % in zones 31-50 and
              under 5 % from zone 60, top hero level at most 600 at 4 h, idle
              coins at most 10 min
  novideo,    zone 8-25 at 15 min, 40-70 at 1 h, a wall before zone 100
  decline
  newplayer   zone-2 boss beaten within 2 min of reaching zone 2, first DPS
              hero within 2 min
  long,       a new best zone on every day; top hero below level 100,000 at
  longnovideo the end; each reset's best zone 10-30 % above the run before as
              a median, none above 40 % or more than 5 % below (the last run,
              cut by the clock, held to the run before at the same age); at
              least 3 resets in the first 8 h; the first run's wall reached at
              least 3 times faster in the second run; unspent prestige points
              at each reset below the price of the next thing they can buy or
              below 10 % of the lifetime points
  noartifacts the best zone at the end at least 15 % below the same seed and
              pace of long
  loop        at least 3 resets, every run further, wall 3x faster in run 2

A stall is the time from reaching a zone to reaching the next (the zone a
run ends in stalls until its end). The wall is the first zone from which the
median stall over five zones exceeds 5 minutes.

  python3 bench/sweep.py [--exe build/tapbattle] [--seeds 1-10] [--long-seeds LIST] [--taps 2,5]
                         [--seeds-of SUITE=LIST ...]
                         [--suites LIST] [--jobs N] [--first-hours 4] [--days 7]
                         [--assets DIR] [--out DIR] [--keep DIR | --read DIR]

--out DIR writes DIR/index.html and its pictures (default docs/sweep);
--keep DIR keeps every game's CSV and summary, --read DIR makes the report
from games kept before (nothing is played; --made-by TEXT names the commands
that played them in the report). --jobs defaults to every core.
--pictures DIR also writes the README's balance pictures there (first run,
loop at 2 and 5 taps a second).

Needs matplotlib (Debian's python3-matplotlib; scripts/sweep installs it).
"""
import argparse
import html
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

try:
    import matplotlib
except ImportError:  # pyenv and other interpreters beside Debian's, which has the package
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("sweep.py needs matplotlib: apt-get install python3-matplotlib (scripts/sweep does it)")
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

WALL_STALL = 300.0
WALL_SPAN = 5
LONG_SUITES = ("long", "longnovideo", "noartifacts")
DAY = 86400.0


# ---------------------------------------------------------------- games

class Game:
    """One sim run: its options and, once played, its rows and summary."""

    def __init__(self, suite, seed, taps, hours, flags):
        self.suite, self.seed, self.taps, self.hours, self.flags = suite, seed, taps, hours, flags
        self.rows = []  # (time, zone, run)
        self.summary = {}

    @property
    def name(self):
        return "%s-s%d-t%s" % (self.suite, self.seed, self.taps)

    @property
    def label(self):
        return "seed %d, %s taps/s" % (self.seed, self.taps)

    def command(self, exe, assets, folder):
        cmd = [exe, "sim", "--hours", "%g" % self.hours, "--seed", str(self.seed), "--taps-per-second",
               str(self.taps), "--json", "--csv", os.path.join(folder, self.name + ".csv")] + self.flags
        if assets:
            cmd += ["--assets", assets]
        return cmd

    def load(self, folder):
        with open(os.path.join(folder, self.name + ".json")) as f:
            self.summary = json.loads(f.read().strip().splitlines()[-1])
        with open(os.path.join(folder, self.name + ".csv")) as f:
            header = f.readline().strip().split(",")
            if header[:3] != ["time", "zone", "run"]:
                raise ValueError("%s: not a sim --csv file" % f.name)
            for line in f:
                cells = line.strip().split(",")
                if len(cells) >= 3:
                    self.rows.append((float(cells[0]), int(cells[1]), int(cells[2])))

    @property
    def end(self):
        return float(self.summary.get("simulated_seconds", self.hours * 3600))

    def runs(self):
        """Per run: its rows (time, zone), the run's start and end."""
        by_run = {}
        for t, z, r in self.rows:
            by_run.setdefault(r, []).append((t, z))
        keys = sorted(by_run)
        out = []
        for i, k in enumerate(keys):
            rows = by_run[k]
            stop = by_run[keys[i + 1]][0][0] if i + 1 < len(keys) else self.end
            out.append((rows, rows[0][0], stop))
        return out


def suites(args):
    first = args.first_hours
    days = args.days * 24
    plan = {
        "first": (first, ["--no-prestige"], args.taps),
        "novideo": (first, ["--no-prestige", "--video-fill", "0"], args.taps),
        "decline": (first, ["--no-prestige", "--decline-offers"], args.taps),
        "noskills": (first, ["--no-prestige", "--no-skills"], args.taps),
        "newplayer": (1 / 6, ["--no-prestige", "--video-fill", "0"], ["3", "5"]),
        "long": (days, [], args.taps),
        "longnovideo": (days, ["--video-fill", "0"], args.taps),
        "noartifacts": (days, ["--no-artifacts"], args.taps),
        "loop": (8, [], args.taps),
    }
    games = []
    for suite in args.suites:
        hours, flags, paces = plan[suite]
        seeds = args.seeds_of.get(suite) or (args.long_seeds if suite in LONG_SUITES and args.long_seeds else args.seeds)
        for seed in seeds:
            for taps in paces:
                games.append(Game(suite, seed, taps, hours, flags))
    return games


def play(games, args, folder):
    def one(game):
        cmd = game.command(args.exe, args.assets, folder)
        done = subprocess.run(cmd, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (" ".join(cmd), done.returncode, done.stderr.strip()))
        with open(os.path.join(folder, game.name + ".json"), "w") as f:
            f.write(done.stdout.strip().splitlines()[-1] + "\n")
        return game

    # The longest games first, so the last ones to finish are short.
    order = sorted(games, key=lambda g: -g.hours)
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for n, game in enumerate(pool.map(one, order), 1):
            print("  %3d/%d  %s" % (n, len(order), game.name), file=sys.stderr, flush=True)


# ---------------------------------------------------------------- figures

def first_reached(rows):
    reached = {}
    for t, z in rows:
        reached.setdefault(z, t)
    return reached


def stalls_of(reached, end):
    zones = sorted(reached)
    return {z: (reached[zones[i + 1]] if i + 1 < len(zones) else end) - reached[z] for i, z in enumerate(zones)}


def wall_of(reached, end):
    zones = sorted(reached)
    stalls = stalls_of(reached, end)
    for i in range(len(zones)):
        window = zones[i:i + WALL_SPAN]
        median = statistics.median(stalls[z] for z in window)
        if median > WALL_STALL:
            return zones[i], median / 60
    return None, None


def zone_at(reached, seconds, start=0.0):
    return max((z for z, t in reached.items() if t - start <= seconds), default=0)


def first_run_figures(game):
    runs = game.runs()
    rows, start, stop = runs[0] if runs else ([], 0, game.end)
    reached = first_reached(rows)
    stalls = stalls_of(reached, stop)
    wall, wall_median = wall_of(reached, stop)
    longest = 0.0
    for z, t in reached.items():
        if t < 3600:
            longest = max(longest, min(t + stalls[z], 3600) - t)
    kills = {int(z): v for z, v in game.summary.get("first_tick_kills", {}).items()}

    def share(lo, hi):
        met = sum(v[1] for z, v in kills.items() if lo <= z <= hi)
        return 100.0 * sum(v[0] for z, v in kills.items() if lo <= z <= hi) / met if met else None

    return {
        "zone_15m": zone_at(reached, 900), "zone_1h": zone_at(reached, 3600), "zone_4h": zone_at(reached, 4 * 3600),
        "max_zone": max(reached, default=0),
        "zone51_min": reached[51] / 60 if 51 in reached else None,
        "wall_zone": wall, "wall_median_min": wall_median, "longest_stall_1h_min": longest / 60,
        "kills_31_50_pct": share(31, 50), "kills_60_pct": share(60, 10 ** 9),
        "max_hero_level": game.summary.get("max_hero_level"),
        "idle_coins_min": game.summary.get("idle_coins_longest_seconds", 0) / 60,
    }


def new_player_figures(game):
    reached = first_reached([(t, z) for t, z, r in game.rows if r == 0])
    boss2 = reached[3] - reached[2] if 2 in reached and 3 in reached else None
    hire = game.summary.get("first_dps_hero_at")
    return {"zone2_boss_min": None if boss2 is None else boss2 / 60,
            "first_hero_min": None if hire is None else hire / 60, "zone_10m": zone_at(reached, 600)}


def long_figures(game):
    runs = game.runs()
    best = [max(z for _, z in rows) for rows, _, _ in runs]
    # New best zone on every day: the highest zone reached by the end of each day.
    days = max(1, int(round(game.end / DAY)))
    daily, top = [], 0
    for d in range(days):
        top = max([top] + [z for t, z, _ in game.rows if d * DAY <= t < (d + 1) * DAY])
        daily.append(top)
    new_best_days = sum(1 for d in range(days) if daily[d] > (daily[d - 1] if d else 0))
    # Each reset's gain: a run's best over the run before's; the last run
    # against the run before at the same age.
    gains = []
    for i in range(1, len(runs)):
        before = best[i - 1]
        if i == len(runs) - 1 and len(runs) > 1:
            rows, start, stop = runs[i]
            prev_rows, prev_start, _ = runs[i - 1]
            age = stop - start
            before = max((z for t, z in prev_rows if t - prev_start <= age), default=0)
        if before > 0:
            gains.append(100.0 * (best[i] - before) / before)
    median_gain = statistics.median(gains) if gains else None
    resets_8h = sum(1 for rows, start, _ in runs[1:] if start <= 8 * 3600)
    speedup = None
    if len(runs) > 1:
        wall, _ = wall_of(first_reached(runs[0][0]), runs[0][2])
        if wall is not None:
            t1 = next(t for t, z in runs[0][0] if z >= wall) - runs[0][1]
            second = [t for t, z in runs[1][0] if z >= wall]
            if second:
                speedup = t1 / max(second[0] - runs[1][1], 1e-9)
    # Unspent points at each reset: under the next price or 10 % of the lifetime.
    idle_points = 0
    for r in game.summary.get("resets", []):
        unspent, price, life = r.get("log10_unspent"), r.get("log10_next_price"), r.get("log10_lifetime")
        if unspent is None:
            continue
        if (price is not None and unspent < price) or (life is not None and unspent < life - 1):
            continue
        idle_points += 1
    samples = game.summary.get("samples", [])
    top_level = max([s[7] for s in samples] + [game.summary.get("max_hero_level", 0)])
    return {
        "best_zone": max(best, default=0), "resets": len(runs) - 1, "resets_8h": resets_8h,
        "new_best_days": new_best_days, "days": days, "top_hero_level": top_level,
        "median_gain_pct": median_gain, "max_gain_pct": max(gains) if gains else None,
        "min_gain_pct": min(gains) if gains else None, "speedup": speedup, "idle_point_resets": idle_points,
        "gains": gains,
    }


def between(lo, hi):
    return lambda v: v is not None and lo <= v <= hi


# suite group -> (share of games that must pass, [(key, label, test, text)])
FIRST_TARGETS = [
    ("zone_15m", "zone at 15 min", between(10, 25), "10-25"),
    ("zone_1h", "zone at 1 h", between(45, 70), "45-70"),
    ("zone_4h", "zone at 4 h", between(65, 90), "65-90"),
    ("max_zone", "highest zone in 4 h", lambda v: v <= 100, "<= 100"),
    ("zone51_min", "zone 51 reached (min)", between(30, 70), "30-70"),
    ("wall_zone", "wall zone", lambda v: v is not None and v < 100, "< 100"),
    ("wall_median_min", "median stall at the wall (min)", lambda v: v is not None and v > 5, "> 5"),
    ("longest_stall_1h_min", "longest stall in 1 h (min)", lambda v: v < 10, "< 10"),
    ("kills_31_50_pct", "first-tick kills z31-50 (%)", between(30, 90), "30-90"),
    ("kills_60_pct", "first-tick kills z60+ (%)", lambda v: v is None or v < 5, "< 5"),
    ("max_hero_level", "top hero level at 4 h", lambda v: v is not None and v <= 600, "<= 600"),
    ("idle_coins_min", "longest idle coins (min)", lambda v: v <= 10, "<= 10"),
]
NO_VIDEO_TARGETS = [
    ("zone_15m", "zone at 15 min", between(8, 25), "8-25"),
    ("zone_1h", "zone at 1 h", between(40, 70), "40-70"),
    ("wall_zone", "wall zone", lambda v: v is not None and v < 100, "< 100"),
]
NEW_PLAYER_TARGETS = [
    ("zone2_boss_min", "zone-2 boss beaten after (min)", lambda v: v is not None and v <= 2, "<= 2"),
    ("first_hero_min", "first DPS hero (min)", lambda v: v is not None and v <= 2, "<= 2"),
]
LONG_TARGETS = [
    ("new_best_days", "days with a new best zone", None, "every day"),
    ("top_hero_level", "top hero level", lambda v: v < 100000, "< 100,000"),
    ("median_gain_pct", "median reset gain (%)", between(10, 30), "10-30"),
    ("max_gain_pct", "largest reset gain (%)", lambda v: v is not None and v <= 40, "<= 40"),
    ("min_gain_pct", "smallest reset gain (%)", lambda v: v is not None and v >= -5, ">= -5"),
    ("resets_8h", "resets in the first 8 h", lambda v: v >= 3, ">= 3"),
    ("speedup", "first wall, run 2 faster by", lambda v: v is not None and v >= 3, ">= 3x"),
    ("idle_point_resets", "resets leaving points idle", lambda v: v == 0, "0"),
]
LOOP_TARGETS = [
    ("resets_8h", "resets in 8 h", lambda v: v >= 3, ">= 3"),
    ("min_gain_pct", "smallest reset gain (%)", lambda v: v is not None and v > 0, "> 0"),
    ("speedup", "first wall, run 2 faster by", lambda v: v is not None and v >= 3, ">= 3x"),
]
NO_ARTIFACT_TARGETS = [
    ("artifact_loss_pct", "best zone below long's (%)", lambda v: v is not None and v >= 15, ">= 15"),
]
GROUPS = {
    "first": (0.9, first_run_figures, FIRST_TARGETS),
    "novideo": (0.9, first_run_figures, NO_VIDEO_TARGETS),
    "decline": (0.9, first_run_figures, NO_VIDEO_TARGETS),
    "noskills": (0.9, first_run_figures, []),
    "newplayer": (0.9, new_player_figures, NEW_PLAYER_TARGETS),
    "long": (1.0, long_figures, LONG_TARGETS),
    "longnovideo": (1.0, long_figures, LONG_TARGETS),
    "noartifacts": (1.0, long_figures, NO_ARTIFACT_TARGETS),
    "loop": (1.0, long_figures, LOOP_TARGETS),
}
TITLES = {
    "first": "First run with videos", "novideo": "First run without videos (--video-fill 0)",
    "decline": "First run, battle offers declined (--decline-offers)", "noskills": "First run without skills",
    "newplayer": "A new player's first ten minutes (no videos)", "long": "The long game with prestige",
    "longnovideo": "The long game without videos", "noartifacts": "The long game without artifacts",
    "loop": "The prestige loop over 8 hours",
}


def check(test, key, figures):
    if key == "new_best_days":
        return figures["new_best_days"] >= figures["days"]
    return bool(test(figures.get(key)))


def evaluate(games):
    """Figures per game; per suite the table rows: (label, text, [(value, ok)], passed, needed)."""
    by_suite = {}
    for g in games:
        g.figures = GROUPS[g.suite][1](g)
        by_suite.setdefault(g.suite, []).append(g)
    long_best = {(g.seed, g.taps): g.figures["best_zone"] for g in by_suite.get("long", [])}
    for g in by_suite.get("noartifacts", []):
        with_them = long_best.get((g.seed, g.taps))
        g.figures["artifact_loss_pct"] = (100.0 * (with_them - g.figures["best_zone"]) / with_them
                                          if with_them else None)
    tables = {}
    for suite, members in by_suite.items():
        share, _, targets = GROUPS[suite]
        rows = []
        for key, label, test, text in targets:
            cells = [(g.figures.get(key), check(test, key, g.figures)) for g in members]
            ok = True
            for taps in sorted({g.taps for g in members}):
                pace = [c for c, g in zip(cells, members) if g.taps == taps]
                ok = ok and sum(1 for _, good in pace if good) >= share * len(pace) - 1e-9
            rows.append((label, text, cells, ok))
        tables[suite] = (members, rows)
    return tables


# ---------------------------------------------------------------- pictures

def zone_picture(path, games, title, hours=None, windows=(), per_run=False, wall=True, log=False,
                 best_only=False):
    """The zone over time per game (best_only: the best zone so far in the game)."""
    fig, ax = plt.subplots(figsize=(10, 5.5), dpi=72)
    cmap = plt.get_cmap("tab20")
    for n, g in enumerate(games):
        colour = cmap(n % 20)
        runs = g.runs()
        for i, (rows, start, stop) in enumerate(runs if per_run else [(
                [(t, z) for t, z, _ in g.rows], 0.0, g.end)]):
            shift = start if per_run else 0.0
            xs, ys = [], []
            for t, z in rows:
                if best_only and ys and z <= ys[-1]:
                    continue
                xs.append((t - shift) / 3600)
                ys.append(z)
            xs.append((stop - shift) / 3600)
            ys.append(ys[-1] if ys else 0)
            label = g.label if not per_run else ("run %d" % i if len(games) == 1 else "%s, run %d" % (g.label, i))
            ax.step(xs, ys, where="post", color=cmap(i % 20) if per_run and len(games) == 1 else colour,
                    lw=1.3, label=label)
        if not per_run:
            # Each reset as a mark at the zone the run it ended had reached.
            ends = [(start / 3600, max(z for _, z in runs[i][0])) for i, (_, start, _) in enumerate(runs[1:])]
            if ends:
                ax.plot([t for t, _ in ends], [z for _, z in ends], ls="", marker="v", ms=3, color=colour)
        if wall and runs:
            w, _ = wall_of(first_reached(runs[0][0]), runs[0][2])
            if w is not None:
                t = next(t for t, z in runs[0][0] if z >= w) - (runs[0][1] if per_run else 0)
                ax.plot([t / 3600], [w], marker="o", color=colour, ms=5)
    for t, lo, hi in windows:
        ax.errorbar([t / 3600], [(lo + hi) / 2], yerr=[[(hi - lo) / 2]], color="grey", capsize=6, lw=3, alpha=0.5)
    if windows:
        ax.plot([], [], color="grey", lw=3, alpha=0.5, label="target windows")
    ax.plot([], [], marker="o", ls="", color="black", label="wall (first run)")
    if not per_run and any(len(g.runs()) > 1 for g in games):
        ax.plot([], [], ls="", marker="v", ms=3, color="black", label="reset (at the run's best zone)")
    if hours:
        ax.set_xlim(0, hours)
    if log:
        ax.set_yscale("log")
    else:
        ax.set_ylim(bottom=0)
    ax.set_xlabel("time since the start of the %s (hours)" % ("run" if per_run else "game"))
    ax.set_ylabel(("best zone so far" if best_only else "zone reached") + (" (log scale)" if log else ""))
    ax.set_title(title)
    ax.grid(True, alpha=0.3)
    ax.legend(fontsize=7, ncol=2 if len(ax.get_legend_handles_labels()[0]) > 12 else 1, loc="lower right")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def stall_picture(path, games, title):
    fig, ax = plt.subplots(figsize=(10, 4.5), dpi=72)
    cmap = plt.get_cmap("tab20")
    for n, g in enumerate(games):
        rows, start, stop = g.runs()[0]
        reached = first_reached(rows)
        stalls = stalls_of(reached, stop)
        zones = sorted(stalls)
        ax.plot(zones, [stalls[z] / 60 for z in zones], color=cmap(n % 20), lw=1, label=g.label)
    ax.axhline(WALL_STALL / 60, color="grey", ls="--", lw=1, label="wall: median stall 5 min")
    ax.set_yscale("log")
    ax.set_xlabel("zone (first run)")
    ax.set_ylabel("stall: time to the next zone (min)")
    ax.set_title(title)
    ax.grid(True, alpha=0.3)
    ax.legend(fontsize=7, ncol=2)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def long_pictures(prefix, games, title):
    """Zone over days, then unspent coins and points, then the top hero level."""
    out = []
    zone_picture(prefix + "-zone.png", games, title + ": best zone so far",
                 hours=max(g.end for g in games) / 3600, wall=False, log=True, best_only=True)
    out.append(prefix + "-zone.png")
    fig, (a1, a2, a3) = plt.subplots(3, 1, figsize=(10, 9), dpi=72, sharex=True)
    cmap = plt.get_cmap("tab20")
    for n, g in enumerate(games):
        s = g.summary.get("samples", [])
        hours = [r[0] / 3600 for r in s]
        colour = cmap(n % 20)
        a1.plot(hours, [r[3] if r[3] is not None else float("nan") for r in s], color=colour, lw=1, label=g.label)
        a2.plot(hours, [r[5] if r[5] is not None else float("nan") for r in s], color=colour, lw=1)
        a2.plot(hours, [r[6] if r[6] is not None else float("nan") for r in s], color=colour, lw=0.6, ls="--")
        a3.plot(hours, [max(r[7], 1) for r in s], color=colour, lw=1)
    a1.set_ylabel("unspent coins (log10)")
    a2.set_ylabel("prestige points (log10)")
    a2.plot([], [], color="black", lw=1, label="unspent")
    a2.plot([], [], color="black", lw=0.6, ls="--", label="lifetime")
    a2.legend(fontsize=7)
    a3.axhline(100000, color="red", lw=1, ls="--", label="level 100,000")
    a3.set_yscale("log")
    a3.set_ylabel("top hero level")
    a3.set_xlabel("time since the start of the game (hours); each drop is a reset")
    a3.legend(fontsize=7)
    a1.legend(fontsize=7, ncol=2)
    a1.set_title(title + ": unspent currencies and the top hero level")
    for a in (a1, a2, a3):
        a.grid(True, alpha=0.3)
    fig.tight_layout()
    fig.savefig(prefix + "-currencies.png")
    plt.close(fig)
    out.append(prefix + "-currencies.png")
    return out


# ---------------------------------------------------------------- report

def fmt(v):
    if v is None:
        return "-"
    if isinstance(v, float):
        return "%.1f" % v
    return str(v)


def summary_of(values):
    nums = [v for v in values if isinstance(v, (int, float)) and not isinstance(v, bool)]
    if not nums:
        return "-"
    return "%s (%s to %s)" % (fmt(statistics.median(nums)), fmt(min(nums)), fmt(max(nums)))


def print_tables(tables):
    good = True
    for suite, (members, rows) in tables.items():
        if not rows:
            continue
        print("\n%s (%d games)" % (TITLES[suite], len(members)))
        width = max(len(r[0]) for r in rows)
        for label, text, cells, ok in rows:
            good = good and ok
            fails = sum(1 for _, c in cells if not c)
            print("  %-*s  %-10s  median %-26s %s" % (width, label, text, summary_of([v for v, _ in cells]),
                                                      "pass" if ok else "OUT (%d of %d games out)" % (fails,
                                                                                                    len(cells))))
    return good


def write_html(path, tables, pictures, command, wall_seconds, good):
    parts = ["<!doctype html><meta charset='utf-8'><title>tapbattle sweep</title>",
             "<style>body{font-family:sans-serif;margin:2em;max-width:1200px}table{border-collapse:collapse;"
             "font-size:12px;margin:1em 0}td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}"
             "th{background:#eee}.bad{background:#f6c6c6}.good{background:#d5f0d5}td.l{text-align:left}"
             "img{max-width:100%;border:1px solid #ddd;margin:.5em 0}</style>",
             "<h1>tapbattle balance sweep</h1>",
             "<p>Made by <code>%s</code> in %.0f s of wall time. Verdict: <b>%s</b>.</p>" % (
                 html.escape(command), wall_seconds, "every target in range" if good else "targets out of range"),
             "<p>Each table: one column per game (seed, tapping pace), green in range, red out; the last "
             "columns give the median and range, and whether the target holds (first-run targets on 9 of 10 "
             "seeds of each pace, long-game targets on every game).</p>"]
    for suite, (members, rows) in tables.items():
        parts.append("<h2>%s</h2>" % html.escape(TITLES[suite]))
        flags = members[0].flags if members else []
        parts.append("<p>%d games of %g simulated hours, <code>sim %s</code></p>" % (
            len(members), members[0].hours if members else 0, html.escape(" ".join(flags))))
        if rows:
            head = "".join("<th>s%d<br>%s/s</th>" % (g.seed, g.taps) for g in members)
            parts.append("<table><tr><th>target</th><th>range</th>%s<th>median (range)</th><th>holds</th></tr>"
                         % head)
            for label, text, cells, ok in rows:
                tds = "".join("<td class='%s'>%s</td>" % ("good" if c else "bad", fmt(v)) for v, c in cells)
                parts.append("<tr><td class='l'>%s</td><td>%s</td>%s<td>%s</td><td class='%s'>%s</td></tr>" % (
                    html.escape(label), html.escape(text), tds, summary_of([v for v, _ in cells]),
                    "good" if ok else "bad", "yes" if ok else "NO"))
            parts.append("</table>")
        extra = [k for k in ("best_zone", "resets", "zone_10m", "max_zone", "zone_4h") if
                 members and k in members[0].figures]
        if extra:
            head = "".join("<th>s%d<br>%s/s</th>" % (g.seed, g.taps) for g in members)
            parts.append("<table><tr><th>figure</th>%s<th>median (range)</th></tr>" % head)
            for k in extra:
                vals = [g.figures.get(k) for g in members]
                parts.append("<tr><td class='l'>%s</td>%s<td>%s</td></tr>" % (
                    k.replace("_", " "), "".join("<td>%s</td>" % fmt(v) for v in vals), summary_of(vals)))
            parts.append("</table>")
        for pic in pictures.get(suite, []):
            parts.append("<img src='%s' alt='%s'>" % (html.escape(os.path.basename(pic)), html.escape(TITLES[suite])))
    partial = path + ".partial"
    with open(partial, "w") as f:
        f.write("\n".join(parts) + "\n")
    os.replace(partial, path)


def seed_list(text):
    out = []
    for piece in text.split(","):
        if "-" in piece:
            a, b = piece.split("-")
            out += list(range(int(a), int(b) + 1))
        elif piece.strip():
            out.append(int(piece))
    return out


def main():
    ap = argparse.ArgumentParser(description="Many bot games, their targets and one HTML report.")
    ap.add_argument("--exe", default="build/tapbattle")
    ap.add_argument("--seeds", default="1-10", help="seeds, as 1-10 or 1,4,7")
    ap.add_argument("--long-seeds", default="", help="seeds of the seven-day suites (default: --seeds)")
    ap.add_argument("--seeds-of", action="append", default=[], metavar="SUITE=LIST",
                    help="other seeds for one suite, as noartifacts=1-4 (repeatable)")
    ap.add_argument("--taps", default="2,5", help="tapping paces, comma-separated")
    ap.add_argument("--suites", default=",".join(GROUPS), help="which suites to play (see the header)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="games played at once")
    ap.add_argument("--first-hours", type=float, default=4)
    ap.add_argument("--days", type=float, default=7)
    ap.add_argument("--assets", default="", help="a catalogue tried before it is pasted into database.sql")
    ap.add_argument("--out", default="docs/sweep", help="folder of the HTML report and its pictures")
    ap.add_argument("--pictures", default="", help="also write the README's balance pictures to this folder")
    ap.add_argument("--keep", default="", help="keep every game's CSV and summary in this folder")
    ap.add_argument("--read", default="", help="make the report from games kept before")
    ap.add_argument("--made-by", default="", help="the commands that played the games, for a report made with --read")
    args = ap.parse_args()
    try:
        args.seeds = seed_list(args.seeds)
        args.long_seeds = seed_list(args.long_seeds)
        args.seeds_of = {suite.strip(): seed_list(seeds) for suite, seeds in (o.split("=", 1) for o in args.seeds_of)}
    except ValueError:
        ap.error("--seeds, --long-seeds, --seeds-of: SUITE=seeds, seeds as numbers like 1-10 or 1,4,7")
    args.taps = [t.strip() for t in args.taps.split(",") if t.strip()]
    args.suites = [s.strip() for s in args.suites.split(",") if s.strip()]
    bad = [s for s in args.suites + list(args.seeds_of) if s not in GROUPS]
    if bad or not args.seeds or not args.taps or args.jobs < 1:
        ap.error("unknown suite %s" % ",".join(bad) if bad else "seeds, paces and jobs must not be empty")
    if "noartifacts" in args.suites and "long" not in args.suites:
        args.suites.append("long")

    started = time.monotonic()
    games = suites(args)
    scratch = None
    if args.read:
        folder = args.read
    else:
        folder = args.keep or tempfile.mkdtemp(prefix="tb-sweep-")
        scratch = None if args.keep else folder
        os.makedirs(folder, exist_ok=True)
        print("Playing %d games on %d cores..." % (len(games), args.jobs), file=sys.stderr, flush=True)
        play(games, args, folder)
    for g in games:
        g.load(folder)

    tables = evaluate(games)
    good = print_tables(tables)
    os.makedirs(args.out, exist_ok=True)
    pictures = {}
    for suite, (members, _) in tables.items():
        pics = []
        base = os.path.join(args.out, suite)
        if suite in ("first", "novideo", "decline", "noskills"):
            zone_picture(base + "-zone.png", members, TITLES[suite] + ": zone over time",
                         hours=members[0].hours, windows=((900, 10, 25), (3600, 45, 70), (4 * 3600, 65, 90))
                         if suite == "first" else ((900, 8, 25), (3600, 40, 70)))
            stall_picture(base + "-stalls.png", members, TITLES[suite] + ": stalls")
            pics += [base + "-zone.png", base + "-stalls.png"]
        elif suite == "newplayer":
            zone_picture(base + "-zone.png", members, TITLES[suite] + ": zone over time", hours=members[0].hours,
                         wall=False)
            pics.append(base + "-zone.png")
        elif suite == "loop":
            for taps in args.taps:
                one = [g for g in members if g.taps == taps][:1]
                if one:
                    p = "%s-%s.png" % (base, taps)
                    zone_picture(p, one, "%s, %s: every run from its own start" % (TITLES[suite], one[0].label),
                                 per_run=True)
                    pics.append(p)
        else:
            pics += long_pictures(base, members, TITLES[suite])
        pictures[suite] = pics
    if args.pictures:
        os.makedirs(args.pictures, exist_ok=True)
        if "first" in tables:
            seed = [g for g in tables["first"][0] if g.seed == args.seeds[0]]
            zone_picture(os.path.join(args.pictures, "balance-first-run.png"), seed,
                         "First run with videos, seed %d: zone over time" % args.seeds[0], hours=seed[0].hours,
                         windows=((900, 10, 25), (3600, 45, 70), (4 * 3600, 65, 90)))
        if "loop" in tables:
            for taps in args.taps:
                one = [g for g in tables["loop"][0] if g.taps == taps][:1]
                if one:
                    zone_picture(os.path.join(args.pictures, "balance-loop-%s.png" % taps), one,
                                 "Prestige loop, %s: every run from its own start" % one[0].label, per_run=True)
    wall = time.monotonic() - started
    command = args.made_by or "python3 bench/sweep.py " + " ".join(sys.argv[1:])
    write_html(os.path.join(args.out, "index.html"), tables, pictures, command, wall, good)
    if scratch:
        for name in os.listdir(scratch):
            os.remove(os.path.join(scratch, name))
        os.rmdir(scratch)
    print("\n%s; report in %s; wall time %.1f s with %d jobs" % (
        "every target in range" if good else "TARGETS OUT OF RANGE", os.path.join(args.out, "index.html"), wall,
        args.jobs))
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
