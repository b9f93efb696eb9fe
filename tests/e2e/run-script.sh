#!/usr/bin/env bash
# Plays one .tbs script headless in a fresh data directory, as a person runs
# it (a script that needs a saved game loads it with its `fixture` command).
set -euo pipefail
exe=$1 script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$exe" script "$script" --data-dir "$dir" --seed 1
