#!/usr/bin/env bash
# Plays one .tbs script headless in a fresh data directory. A script with a
# saved-game fixture (fixtures/NAME.sql beside NAME.tbs) starts from that
# save: the game makes a save first, then the fixture's SQL is applied to it.
set -euo pipefail
exe=$1 script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fixture="$(dirname "$script")/fixtures/$(basename "$script" .tbs).sql"
if [ -f "$fixture" ]; then
  printf 'advance 0.5\n' >"$dir/make.tbs"
  "$exe" script "$dir/make.tbs" --data-dir "$dir/save" --seed 1 2>/dev/null
  sqlite3 "$dir/save/database.sqlite" <"$fixture"
  "$exe" script "$script" --data-dir "$dir/save" --seed 1
else
  "$exe" script "$script" --data-dir "$dir" --seed 1
fi
