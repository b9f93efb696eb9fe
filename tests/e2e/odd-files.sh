#!/usr/bin/env bash
# Files that are not what they seem: named pipes where the game reads its
# host files, settings or messages are reported and skipped instead of
# hanging the game; a second copy of the game on a folder in use is refused,
# while messages still reach the running one.
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
scratch=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill -9 $holder 2>/dev/null; rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# --- named pipes in the data folder: the game starts and plays, each is reported.
game="$scratch/pipes"
mkdir -p "$game/inbox"
for name in ad_network.json remote_config.json settings.json inbox/1-gift.inapp; do mkfifo "$game/$name"; done
printf 'advance 2\ntap 360 700\nexpect wallet.bucks ["0","0"]\n' >"$scratch/play.tbs"
timeout 30 "$exe" script "$scratch/play.tbs" --data-dir "$game" >/dev/null 2>"$scratch/err"; rc=$?
[ $rc -eq 0 ] || fail "the game with pipes in its folder: exit $rc: $(tail -3 "$scratch/err")"
for name in ad_network.json remote_config.json settings.json 1-gift.inapp; do
  grep -q "$name.*not a regular file" "$scratch/err" || fail "no word of the pipe $name: $(cat "$scratch/err")"
done

# --- one game a data folder.
game="$scratch/game"
printf 'advance 0.5\n' >"$scratch/short.tbs"
"$exe" script "$scratch/short.tbs" --data-dir "$game" >/dev/null 2>&1 || fail "making the save"
printf 'repeat 100000\nadvance 1\nend\n' >"$scratch/long.tbs"
"$exe" script "$scratch/long.tbs" --data-dir "$game" >/dev/null 2>&1 &
holder=$!
for _ in $(seq 200); do
  flock -n "$game/game.lock" true 2>/dev/null || break
  sleep 0.05
done
"$exe" script "$scratch/short.tbs" --data-dir "$game" >/dev/null 2>"$scratch/err"; rc=$?
[ $rc -eq 1 ] || fail "a second copy on a folder in use: exit $rc, want 1"
grep -q "$game/ is in use by another copy" "$scratch/err" || fail "the second copy does not name the folder: $(cat "$scratch/err")"
"$exe" message --data-dir "$game" 'type=rewardgems&rewardamount=5' >/dev/null 2>"$scratch/err" ||
  fail "message to a running game: $(cat "$scratch/err")"
# A throwaway game beside it is not affected.
"$exe" script "$scratch/short.tbs" >/dev/null 2>"$scratch/err" || fail "a throwaway script beside a running game: $(cat "$scratch/err")"
# The holder killed (its game with it), the folder is free again at once.
kill -9 $holder; wait $holder 2>/dev/null; holder=
for _ in $(seq 100); do flock -n "$game/game.lock" true && break; sleep 0.05; done
"$exe" script "$scratch/short.tbs" --data-dir "$game" >/dev/null 2>"$scratch/err" || fail "after the kill: $(cat "$scratch/err")"

[ $failed -eq 0 ] && echo "odd-files: all checks passed"
exit $((failed > 0))
