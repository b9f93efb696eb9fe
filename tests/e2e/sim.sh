#!/usr/bin/env bash
# tapbattle sim: a few simulated minutes of the bot on the real game. The zone
# must advance, the same seed must give the same summary, a saved game must go
# on where it stopped, time away must pay at the restart, the throwaway folder
# must go, and bad arguments are refused with exit 2.
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
passed=0 failed=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

ok() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }

# field NAME LINE: a number field of the summary line.
field() { grep -o "\"$1\":[0-9.]*" <<<"$2" | head -1 | cut -d: -f2; }
# The summary without its one varying field.
steady() { sed -E 's/"wall_seconds":[0-9.]+,?//' <<<"$1"; }

# Two runs of five minutes with the same seed, each in a throwaway folder.
mkdir "$scratch/tmp"
first=$(TMPDIR="$scratch/tmp" "$exe" sim --hours 0.0833333333 --seed 7 --json); rc1=$?
second=$(TMPDIR="$scratch/tmp" "$exe" sim --hours 0.0833333333 --seed 7 --json); rc2=$?
if [[ $rc1 -eq 0 && $rc2 -eq 0 && $(wc -l <<<"$first") -eq 1 && "$first" == "{"*"}" ]]; then ok
else fail "sim --json: exit $rc1/$rc2, output '$first'"; fi

zone=$(field zone "$first")
if [[ -n "$zone" && $zone -ge 2 && "$first" == *'"zone_reached_at":{"1":'*'"2":'* ]]; then ok
else fail "the zone did not advance in five minutes: $first"; fi

seconds=$(field simulated_seconds "$first")
if [[ "$seconds" == "300.0" ]]; then ok
else fail "simulated_seconds is '$seconds', want 300.0"; fi

# The prestige loop comes next to last in the summary: resets, artifacts owned,
# points now and for good; the offline total (below) closes it.
if [[ "$first" =~ \"prestiges\":0,\"artifacts_owned\":0,\"prestige_points\":\"0\",\"lifetime_prestige\":\"0\",\"offline_total\":\"0\"\}$ ]]; then ok
else fail "the summary does not end with the prestige fields: $first"; fi

if [[ "$(steady "$first")" == "$(steady "$second")" ]]; then ok
else fail "the same seed gave two summaries:"$'\n'"  $first"$'\n'"  $second"; fi

if [[ -z "$(ls -A "$scratch/tmp")" ]]; then ok
else fail "the throwaway game folder was left behind: $(ls "$scratch/tmp")"; fi

# A slow finger lands under one hit a second, which is still worth buying tap damage for.
slow=$("$exe" sim --hours 0.25 --taps-per-second 1 --json); rc=$?
bought=$(field levels_bought "$slow")
if [[ $rc -eq 0 && -n "$bought" && $bought -ge 10 && $(field zone "$slow") -ge 4 ]]; then ok
else fail "at one tap a second the bot bought $bought levels in 15 minutes: $slow"; fi

# The first run alone, with one CSV row per zone reached: the rows agree with
# the summary's zone_reached_at, the run column stays 0, and the new summary
# fields come after the old ones.
csv="$scratch/zones.csv"
firstrun=$("$exe" sim --hours 0.25 --no-prestige --csv "$csv" --json); rc=$?
rows=$(tail -n +2 "$csv" 2>/dev/null)
from_csv=$(awk -F, '{printf "\"%d\":%s,", $2, $1}' <<<"$rows" | sed -E 's/\.?0*,/,/g; s/,$//')
from_json=$(grep -o '"zone_reached_at":{[^}]*}' <<<"$firstrun" | sed -E 's/.*\{//; s/\}//; s/\.?0*,/,/g; s/\.?0*$//')
if [[ $rc -eq 0 && "$(head -1 "$csv")" == "time,zone,run,dps,tap,coins" && "$(head -1 <<<"$rows")" == "0.25,1,0,0,1,0" &&
      -z "$(awk -F, '$3 != 0' <<<"$rows")" && -n "$from_csv" && "$from_csv" == "$from_json" && ! -e "$csv.partial" ]]; then ok
else fail "sim --csv (exit $rc): rows '$from_csv' against the summary '$from_json'"; fi
if [[ "$firstrun" == *'"hits":'*'"max_hero_level":'*'"first_tick_kills":{"1":[0,9]'*'"idle_coins_longest_seconds":'*'"idle_coins_longest_from":'* ]]; then ok
else fail "summary fields of sim --no-prestige: $firstrun"; fi
# Skills: the bot puts them on the bar as heroes unlock them and fires them in
# boss fights; with --no-skills it leaves them alone. The count ends the summary.
withskills=$("$exe" sim --hours 1 --no-prestige --json); rc=$?
without=$("$exe" sim --hours 1 --no-prestige --no-skills --json)
fired=$(field skills_fired "$withskills")
if [[ $rc -eq 0 && -n "$fired" && $fired -ge 1 && "$withskills" == *'"skills_fired":'*'}' &&
      "$(field skills_fired "$without")" == 0 && "$withskills" == *'"idle_coins_longest_from":'*'"skills_fired":'* ]]; then ok
else fail "skills in the sim: fired $fired; $withskills / $without"; fi
# A file that cannot be written fails the run, and nothing half-written is left.
"$exe" sim --hours 0.01 --csv "$scratch" --json >/dev/null 2>&1; rc=$?
if [[ $rc -eq 1 && ! -e "$scratch.partial" ]]; then ok; else fail "sim --csv onto a folder: exit $rc"; fi

# Progress lines, then a few readable lines (no JSON without --json).
out=$("$exe" sim --hours 0.17 --data-dir "$scratch/game"); rc=$?
lines=$(grep -c 'zone ' <<<"$out")
if [[ $rc -eq 0 && $lines -ge 3 && "$out" == *"0:10:00  zone"* && "$out" == *"Played 0:10:12 of game time"* &&
      "$out" =~ $'\n'"Zone "[0-9]+" (highest "[0-9]+")" && "$out" == *$'\n'"Coins "* &&
      "$out" == *$'\n'"Heroes hired "* && "$out" != *"{"* ]]; then ok
else fail "sim progress and summary lines (exit $rc):"$'\n'"$out"; fi

# The saved game goes on: the next run starts in the zone the first one reached.
reached=$(sed -nE 's/^Zone ([0-9]+) .*/\1/p' <<<"$out")
again=$("$exe" sim --hours 0.01 --data-dir "$scratch/game" --json); rc=$?
if [[ $rc -eq 0 && -n "$reached" && "$again" == *"\"zone_reached_at\":{\"$reached\":"* ]]; then ok
else fail "a second run on the saved game (zone $reached) gave (exit $rc): $again"; fi

# Closed for a day after the run: the restart pays the offline earnings (doubled
# through the sim's video), and the summary's last field says how much.
away=$("$exe" sim --hours 0.1 --away 24 --json); rc=$?
if [[ $rc -eq 0 && "$away" =~ \"offline_total\":\"[1-9][^\"]*\"\}$ ]]; then ok
else fail "sim --away 24 (exit $rc): $away"; fi
if [[ "$first" == *'"offline_total":"0"}' ]]; then ok
else fail "a run without time away shows an offline total: $first"; fi

# rejects ARGS...: exit 2 with a message, nothing on stdout.
rejects() {
    local out err rc
    err=$(mktemp)
    out=$("$exe" sim "$@" 2>"$err"); rc=$?
    if [[ $rc -eq 2 && -z "$out" && -s "$err" ]]; then ok
    else fail "sim $* -> exit $rc, '$out', want exit 2 with a message"; fi
    rm -f "$err"
}
rejects
rejects --hours 0
rejects --hours -1
rejects --hours abc
rejects --hours 1 --taps-per-second 61
rejects --hours 1 --seed 4294967296
rejects --hours 1 --bogus
rejects --hours 1 --away -1
rejects --hours 1 --away x
rejects --hours 1 --csv
rejects --hours 1 --csv "$scratch/no/such/folder/zones.csv"
rejects --hours 1 --remote-config "$scratch/no-such-config.json"
printf '{"adSearchOrder": ' >"$scratch/broken-config.json"
rejects --hours 1 --remote-config "$scratch/broken-config.json"
printf '{"adSearchOrder": "150,201"}' >"$scratch/config.json"
if "$exe" sim --hours 0.01 --remote-config "$scratch/config.json" --json >/dev/null; then ok
else fail "sim with a remote config object exits $?"; fi

help=$("$exe" sim --help); rc=$?
if [[ $rc -eq 0 && "$help" == *--taps-per-second* && "$help" == *zone_reached_at* && "$help" == *--no-prestige* &&
      "$help" == *"--csv FILE"* ]]; then ok
else fail "sim --help (exit $rc)"; fi
# Every option the help's table lists is in its usage lines too.
usage=$(sed -n '1,/^$/p' <<<"$help")
missing=""
for option in $(grep -oE '^  --[a-z-]+' <<<"$help"); do
    [[ "$usage" == *"[$option"* || "$usage" == *" $option "* ]] || missing+=" $option"
done
if [[ -n "$usage" && -z "$missing" ]]; then ok
else fail "the sim's usage lines leave out:$missing"; fi

echo "sim: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
