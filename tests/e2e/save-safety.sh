#!/usr/bin/env bash
# Nothing plays a player's save unless the save is named: a script and a
# screenshot without --data-dir leave the default save byte-identical, and
# scripts/play without a display lets the bot play a throwaway game only
# (its --window reaches the bot, a --data-dir is left alone and said so).
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# A player's home with a game in progress at the default place.
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share"
save="$XDG_DATA_HOME/tapbattle"
mkdir -p "$HOME" "$scratch/tmp"
export TMPDIR="$scratch/tmp"
printf 'advance 2\nrepeat 30\ntap 360 700\nadvance 0.1\nend\n' >"$scratch/make.tbs"
"$exe" script "$scratch/make.tbs" --data-dir "$save" >/dev/null 2>"$scratch/err" || fail "making the save: $(cat "$scratch/err")"
[ -f "$save/settings.json" ] || [ -f "$save/settings.json.journal" ] || fail "the named save was not written"
fingerprint() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(fingerprint "$save")

# The README's example script, and a screenshot, without --data-dir.
"$exe" script "$root/tests/e2e/battle-boss.tbs" >/dev/null 2>"$scratch/err" || fail "battle-boss.tbs: $(cat "$scratch/err")"
grep -q "throwaway" "$scratch/err" || fail "the script's summary does not say where it played: $(cat "$scratch/err")"
env -u DISPLAY -u WAYLAND_DISPLAY "$exe" --screenshot "$scratch/shot.png" --after 0.5 >/dev/null 2>"$scratch/err" ||
  fail "--screenshot: $(cat "$scratch/err")"
[ "$(fingerprint "$save")" = "$before" ] || fail "a run without --data-dir changed the player's save"
[ -z "$(ls -A "$TMPDIR")" ] || fail "throwaway folders left behind: $(ls "$TMPDIR")"

# scripts/play without a display, on the build under test.
play() {
  env -u DISPLAY -u WAYLAND_DISPLAY TB_SKIP_BUILD=1 TB_BUILD_DIR="$(dirname "$exe")" "$root/scripts/play" "$@"
}
out=$(play --window 480x800 --data-dir "$save" 2>"$scratch/err"); rc=$?
[ $rc -eq 0 ] || fail "scripts/play --window --data-dir headless: exit $rc: $(cat "$scratch/err")"
[[ "$out" == *"leaves the save in $save alone"* ]] || fail "no word that the save is left alone: $out"
[[ "$out" =~ $'\n'"Zone "[0-9]+" (highest" && "$out" == *$'\n'"Coins "* && "$out" == *$'\n'"Heroes hired "* &&
   "$out" == *$'\n'"Played 0:20:24 of game time"* && "$out" != *"{"* ]] ||
  fail "the bot did not play, or its summary is not a few readable lines: $(tail -5 <<<"$out")"
json=$(play --json 2>"$scratch/err"); rc=$?
[[ $rc -eq 0 && "$(tail -1 <<<"$json")" == "{"*'"zone":'*"}" && $(grep -c '^{' <<<"$json") -eq 1 ]] ||
  fail "scripts/play --json headless: exit $rc, $(tail -3 <<<"$json")"
[ "$(fingerprint "$save")" = "$before" ] || fail "the bot played a save it was not asked to play"

# The window size reaches the bot (it refuses a bad one as play does).
play --window 20x20 >/dev/null 2>"$scratch/err"; rc=$?
[ $rc -eq 2 ] && grep -q "64 to 8192" "$scratch/err" || fail "play --window 20x20 headless: exit $rc, $(cat "$scratch/err")"
for args in "--bogus" "--after 2" "--data-dir"; do
  # shellcheck disable=SC2086
  play $args >/dev/null 2>"$scratch/err"; rc=$?
  [ $rc -eq 2 ] && [ -s "$scratch/err" ] || fail "scripts/play $args headless: exit $rc, want 2 with a message"
done
play --window 480x800 --screenshot "$scratch/small.png" --after 0.5 >/dev/null 2>"$scratch/err" ||
  fail "scripts/play --screenshot headless: $(cat "$scratch/err")"
size=$(od -An -tu1 -j16 -N8 "$scratch/small.png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
[ "$size" = "480x800" ] || fail "scripts/play --window 480x800 --screenshot gave '$size'"
play --help | grep -q -- "--window WxH" || fail "scripts/play --help does not list the flags"

[ "$(fingerprint "$save")" = "$before" ] || fail "the player's save changed"
[ $failed -eq 0 ] && echo "save-safety: all passed"
exit $((failed > 0))
