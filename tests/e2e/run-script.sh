#!/usr/bin/env bash
# Plays one .tbs script headless in a fresh data directory.
set -euo pipefail
exe=$1 script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$exe" script "$script" --data-dir "$dir" --seed 1
