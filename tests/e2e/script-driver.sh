#!/usr/bin/env bash
# tapbattle script: exit statuses, messages naming the line, the dump on its
# own line, and a restart that keeps the wall clock and the data directory.
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# run NAME SCRIPT-TEXT [FLAGS...]: writes the script, runs it, sets rc/out/err
run() {
  local name=$1 text=$2
  shift 2
  printf '%b' "$text" >"$dir/$name.tbs"
  out=$("$exe" script "$dir/$name.tbs" --data-dir "$dir/data-$name" --start-time 1700000000 "$@" 2>"$dir/$name.err")
  rc=$?
  err=$(cat "$dir/$name.err")
}

run ok 'advance 1\nwall +100\nexpect frame 60\nexpect time 1700000101\ndump\n'
[ $rc -eq 0 ] || fail "a passing script exits $rc: $err"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "dump is not one line: $out"
case "$out" in '{"'*'"scene":'*) ;; *) fail "dump is not a JSON object with the scene: ${out:0:200}" ;; esac

run restart 'advance 2\nrestart\nexpect frame 0\nexpect time 1700000002\n'
[ $rc -eq 0 ] || fail "restart: exit $rc: $err"
[ -f "$dir/data-restart/settings.json" ] || [ -d "$dir/data-restart" ] || fail "restart: no data directory"

run window 'expect scene.w 480\nexpect scene.h 800\n' --window 480x800
[ $rc -eq 0 ] || fail "--window: exit $rc: $err"

run expect 'advance 1\nexpect frame 61\n'
[ $rc -eq 1 ] || fail "a failed expect exits $rc, want 1"
[[ "$err" == *"$dir/expect.tbs:2: expected frame = 61, got 60"* ]] || fail "expect message: $err"

run typo '# comment\n\nadvnce 1\n'
[ $rc -eq 2 ] || fail "an unknown command exits $rc, want 2"
[[ "$err" == *"typo.tbs:3: unknown command 'advnce'"* ]] || fail "unknown command message: $err"

run badarg 'tap 10\n'
[ $rc -eq 2 ] || fail "bad arguments exit $rc, want 2"

# Commands that would do nothing, or wrap the game's clock, are bad scripts.
for text in 'advance 1\ngrant 999 5\n' 'wall +1e300\n' 'wall -1e11\n' 'wall 1e300\n'; do
  run refused "$text"
  [ $rc -eq 2 ] && [ -n "$err" ] || fail "'$text' exits $rc, want 2 with a message: $err"
done
run granted 'advance 1\ngrant 2 7\nexpect wallet.bucks ["7","0"]\nwall 4102444800\nwall -100\n'
[ $rc -eq 0 ] || fail "a grant of bucks and a clock past 2100: exit $rc: $err"

# --window is capped as play caps it: a screenshot of 16384x16384 would take gigabytes.
for flags in "--seed" "--seed -1" "--start-time 0" "--start-time" "--window 10" "--window 0x100" "--window 16384x16384" "--window 8193x100" \
             "--frobnicate"; do
  # shellcheck disable=SC2086
  "$exe" script "$dir/ok.tbs" $flags >/dev/null 2>"$dir/flag.err"
  rc=$?
  [ $rc -eq 2 ] || fail "flags '$flags' exit $rc, want 2"
done
"$exe" script >/dev/null 2>&1
[ $? -eq 2 ] || fail "no script file: want exit 2"
"$exe" script "$dir/none.tbs" >/dev/null 2>"$dir/none.err"
[ $? -eq 2 ] || fail "a missing script file: want exit 2"
"$exe" script --help | grep -q "tap-text TEXT" || fail "--help does not list the commands"

run summary 'repeat 3\n  advance 1\nend\nexpect frame 180\n'
[ $rc -eq 0 ] && [ -z "$out" ] || fail "summary run: exit $rc, stdout '$out'"
[ "$err" = "$dir/summary.tbs: passed: 4 commands, 1 check, 3s of game time" ] || fail "summary line: '$err'"
# A script that needs a saved game names it: the README's way of running one
# (no --data-dir, from another folder) plays it from its fixture.
root=$(cd "$(dirname "$0")/../.." && pwd)
(cd "$dir" && "$exe" script "$root/tests/e2e/prestige.tbs" >/dev/null 2>"$dir/prestige.err") ||
  fail "prestige.tbs as the README runs it: $(cat "$dir/prestige.err")"
printf 'UPDATE resources SET amount = %s WHERE resourceid = 2;\n' "'42'" >"$dir/bucks.sql"
printf 'UPDATE resources SET amount = 1;\nNOT SQL;\n' >"$dir/broken.sql"
run fixture 'fixture bucks.sql\nrestart\nexpect wallet.bucks ["42","0"]\n'
[ $rc -eq 0 ] || fail "a fixture beside the script: exit $rc: $err"
run fixture-missing 'fixture none.sql\n'
[ $rc -eq 2 ] && [[ "$err" == *"fixture-missing.tbs:1: fixture: $dir/none.sql does not exist"* ]] ||
  fail "a missing fixture: exit $rc: $err"
run fixture-broken 'fixture broken.sql\nrestart\nexpect wallet.bucks ["0","0"]\n'
[ $rc -eq 2 ] && [[ "$err" == *"broken.sql: near \"NOT\""* ]] || fail "a broken fixture: exit $rc: $err"
run widest 'expect scene.w 8192\n' --window 8192x64
[ $rc -eq 0 ] || fail "--window 8192x64: exit $rc: $err"

# A harness that kills the driver alone (a timeout) must not leave the game
# running on the data folder: the child dies with its parent.
printf 'advance 1000000\n' >"$dir/long.tbs"
"$exe" script "$dir/long.tbs" --data-dir "$dir/data-long" >/dev/null 2>&1 &
driver=$!
child=""
for _ in $(seq 100); do
  child=$(ps -o pid= --ppid "$driver" | tr -d ' ')
  [ -n "$child" ] && break
  sleep 0.05
done
if [ -z "$child" ]; then
  fail "the driver started no game child"
  kill -KILL "$driver"
else
  kill -KILL "$driver"
  wait "$driver" 2>/dev/null
  alive() { local st; st=$(ps -o stat= -p "$1" 2>/dev/null); [ -n "$st" ] && [[ "$st" != Z* ]]; }
  for _ in $(seq 100); do alive "$child" || break; sleep 0.05; done
  if alive "$child"; then
    fail "the game child $child outlived its killed driver"
    kill -KILL "$child"
  fi
fi

if [ $failed -eq 0 ]; then echo "script-driver: all checks passed"; fi
exit $((failed > 0))
