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
maker=$(cat "$game/game.lock")
printf 'repeat 100000\nadvance 1\nend\n' >"$scratch/long.tbs"
"$exe" script "$scratch/long.tbs" --data-dir "$game" >/dev/null 2>"$scratch/holder.err" &
holder=$!
# Until the game holds its folder (a sanitizer build starts slowly): the lock
# file names the live holder. (Trying the lock here could make the game miss it.)
held=0
for _ in $(seq 1200); do
  pid=$(cat "$game/game.lock" 2>/dev/null)
  if [ -n "$pid" ] && [ "$pid" != "$maker" ] && kill -0 "$pid" 2>/dev/null; then held=1; break; fi
  kill -0 $holder 2>/dev/null || break
  sleep 0.05
done
[ $held -eq 1 ] || fail "the first copy never took its folder: $(cat "$scratch/holder.err")"
"$exe" script "$scratch/short.tbs" --data-dir "$game" >/dev/null 2>"$scratch/err"; rc=$?
[ $rc -eq 1 ] || fail "a second copy on a folder in use: exit $rc, want 1"
grep -q "$game/ is in use by another copy" "$scratch/err" || fail "the second copy does not name the folder: $(cat "$scratch/err")"
env -u DISPLAY "$exe" --screenshot "$scratch/locked.png" --data-dir "$game" >/dev/null 2>"$scratch/err"; rc=$?
[ $rc -eq 1 ] && grep -q "$game/ is in use" "$scratch/err" && [ ! -e "$scratch/locked.png" ] ||
  fail "a screenshot on a folder in use: exit $rc: $(cat "$scratch/err")"
"$exe" message --data-dir "$game" 'type=rewardgems&rewardamount=5' >/dev/null 2>"$scratch/err" ||
  fail "message to a running game: $(cat "$scratch/err")"
# A throwaway game beside it is not affected.
"$exe" script "$scratch/short.tbs" >/dev/null 2>"$scratch/err" || fail "a throwaway script beside a running game: $(cat "$scratch/err")"
# The holder killed (its game with it), the folder is free again at once.
kill -9 $holder; wait $holder 2>/dev/null; holder=
for _ in $(seq 100); do flock -n "$game/game.lock" true && break; sleep 0.05; done
"$exe" script "$scratch/short.tbs" --data-dir "$game" >/dev/null 2>"$scratch/err" || fail "after the kill: $(cat "$scratch/err")"

# --- output paths: a pipe or /dev/stdout is written through, a symlink is
# followed, and a failed write is an error.
out="$scratch/out"
mkdir -p "$out"
"$exe" curve --zones 1-3 --csv /dev/stdout 2>"$scratch/err" | cat >"$out/piped.csv"
[ "${PIPESTATUS[0]}" -eq 0 ] && head -1 "$out/piped.csv" | grep -q '^zone,' ||
  fail "curve --csv /dev/stdout through a pipe: $(cat "$scratch/err"; head -2 "$out/piped.csv")"
"$exe" curve --zones 1-3 --csv /dev/stdout >"$out/redirected.csv" 2>"$scratch/err" || fail "--csv /dev/stdout: $(cat "$scratch/err")"
cmp -s "$out/piped.csv" "$out/redirected.csv" || fail "/dev/stdout to a file differs from a pipe"
mkfifo "$out/fifo"
cat "$out/fifo" >"$out/from-fifo.png" &
"$exe" curve --zones 1-30 --png "$out/fifo" >/dev/null 2>"$scratch/err" || fail "--png to a named pipe: $(cat "$scratch/err")"
wait $!
[ -p "$out/fifo" ] && [ "$(head -c 4 "$out/from-fifo.png" | od -An -c | tr -d ' ')" = "211PNG" ] ||
  fail "the pipe did not get the PNG (or was replaced)"
: >"$out/real.csv"
ln -s real.csv "$out/link.csv"
"$exe" curve --zones 1-3 --csv "$out/link.csv" >/dev/null 2>&1 || fail "--csv to a symlink"
[ -L "$out/link.csv" ] && cmp -s "$out/real.csv" "$out/piped.csv" || fail "the symlink was replaced, not followed"
printf 'advance 0.5\nscreenshot %s\n' "$out/link.png" >"$scratch/shot.tbs"
ln -s shot.png "$out/link.png"
"$exe" script "$scratch/shot.tbs" >/dev/null 2>"$scratch/err" || fail "script screenshot to a symlink: $(cat "$scratch/err")"
[ -L "$out/link.png" ] && [ -s "$out/shot.png" ] || fail "the script's screenshot replaced its symlink"
# A write that fails: a file size limit the output does not fit in.
( ulimit -f 1; trap '' XFSZ; "$exe" curve --zones 1-100 --png "$out/big.png" >/dev/null 2>"$scratch/err" ); rc=$?
[ $rc -eq 1 ] && grep -q "big.png: File too large" "$scratch/err" || fail "a failed --png write: exit $rc: $(cat "$scratch/err")"
[ ! -e "$out/big.png" ] && [ -z "$(ls "$out" | grep tmp)" ] || fail "a failed write left files: $(ls "$out")"

# --- stdout that cannot take the output: a pipe whose reader has gone.
mkfifo "$scratch/gone"
exec 3<>"$scratch/gone" 4>"$scratch/gone" 3<&-
( trap '' PIPE; "$exe" calc add 1 2 >&4 2>"$scratch/err" ); rc=$?
[ $rc -ne 0 ] && grep -q "could not be written to stdout" "$scratch/err" || fail "calc to a closed stdout: exit $rc"
printf 'dump\n' >"$scratch/dump.tbs"
( trap '' PIPE; "$exe" script "$scratch/dump.tbs" >&4 2>"$scratch/err" ); rc=$?
[ $rc -eq 1 ] && grep -q "dump.tbs:1: the output could not be written to stdout" "$scratch/err" ||
  fail "a script dump to a closed stdout: exit $rc: $(cat "$scratch/err")"
exec 4>&-

[ $failed -eq 0 ] && echo "odd-files: all checks passed"
exit $((failed > 0))
