#!/usr/bin/env bash
# A save on a folder that cannot be written (a read-only mount): the game plays
# and says once what really happened, that the folder cannot be written, and
# claims no repair it could not make. Needs a bind mount (root); skipped where
# the system allows none.
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
scratch=$(mktemp -d)
mounted=""
trap '[[ -n "$mounted" ]] && umount "$mounted"; rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

printf 'advance 1\nexpect battle.state "fighting"\n' >"$scratch/play.tbs"
"$exe" script "$scratch/play.tbs" --data-dir "$scratch/save" >/dev/null 2>&1 || fail "first play"
cp -r "$scratch/save" "$scratch/bare"
# Progress, and the player record gone: a damaged save the game would rebuild.
# The log stays beside the file, as the game leaves it.
sqlite3 -cmd ".dbconfig no_ckpt_on_close on" "$scratch/save/database.sqlite" \
  "UPDATE resources SET amount='12345' WHERE resourceid=1; DELETE FROM users;" >/dev/null
# A save folded into its file, without the log SQLite must make to read it.
sqlite3 "$scratch/bare/database.sqlite" "PRAGMA wal_checkpoint(TRUNCATE)" >/dev/null
rm -f "$scratch/bare/database.sqlite-wal" "$scratch/bare/database.sqlite-shm"

# play_read_only FOLDER: plays the save in FOLDER through a read-only mount;
# what the game said is in $err. False when the system allows no such mount.
play_read_only() {
  mkdir -p "$scratch/ro"
  mount --bind "$1" "$scratch/ro" 2>/dev/null || return 1
  mounted="$scratch/ro"
  mount -o remount,bind,ro "$scratch/ro" 2>/dev/null || return 1
  "$exe" script "$scratch/play.tbs" --data-dir "$scratch/ro" >/dev/null 2>"$scratch/err" ||
    fail "play on $1: $(cat "$scratch/err")"
  err=$(cat "$scratch/err")
  umount "$scratch/ro"
  mounted=""
}

if ! play_read_only "$scratch/save"; then
  echo "read-only: skipped (no read-only bind mount here)"
  exit 0
fi
[[ $(grep -c "the player database .* failed: the data folder cannot be written" <<<"$err") -eq 1 ]] ||
  fail "the folder that cannot be written is not said once: $err"
[[ $(grep -c "users row) is missing .* could not be rebuilt" <<<"$err") -eq 1 ]] || fail "the missing record: $err"
grep -q "rebuilt it" <<<"$err" && fail "a repair that was not made is claimed: $err"

# Without its log the file cannot be read at all: that is said, and no row is called missing.
play_read_only "$scratch/bare"
[[ $(grep -c "the player database .* failed: the data folder cannot be written" <<<"$err") -eq 1 ]] ||
  fail "an unreadable save on a read-only folder: $err"
grep -q "missing" <<<"$err" && fail "rows called missing in a save that could not be read: $err"

[[ $failed -eq 0 ]] && echo "read-only: all checks passed"
exit $((failed > 0))
