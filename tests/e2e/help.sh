#!/usr/bin/env bash
# Every command's --help: exit 0, the one layout (a usage line, tables whose
# explanations start in one column), and words a user knows; a bad flag exits 2
# with the hint to --help.
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# The column where the explanations of a help text's table rows start: every
# row "  LEFT  text" must agree (continuation lines start there too).
columns() {
  awk '/^[A-Z][a-z ]*:$/ { table = 1; next } /^$/ { table = 0 }
       table && /^  [^ ]/ { if (match($0, /^  [^ ]+( [^ ]+)*  +/)) print RLENGTH }' | sort -u
}

commands=$("$exe" --help | awk '/^Commands:$/ { t = 1; next } /^$/ { t = 0 } t { print $1 }')
[ "$(wc -w <<<"$commands")" -ge 10 ] || fail "tapbattle --help lists only: $commands"
for c in $commands ""; do
  help=$("$exe" $c --help 2>&1); rc=$?
  name=${c:-tapbattle}
  [ $rc -eq 0 ] || fail "$name --help: exit $rc"
  [[ "$(head -1 <<<"$help")" == "usage: tapbattle"* ]] || fail "$name --help does not start with its usage"
  [ "$(columns <<<"$help" | wc -l)" -eq 1 ] || fail "$name --help: explanations start in columns $(columns <<<"$help" | tr '\n' ' ')"
  grep -q "[[:space:]]$" <<<"$help" && fail "$name --help has trailing spaces"
  if [ -n "$c" ] && [ "$c" != play ]; then
    "$exe" "$c" --frobnicate >/dev/null 2>"${TMPDIR:-/tmp}/help-err.$$"; rc=$?
    err=$(cat "${TMPDIR:-/tmp}/help-err.$$"); rm -f "${TMPDIR:-/tmp}/help-err.$$"
    [ $rc -eq 2 ] && [[ "$err" == *"Try 'tapbattle $c --help'."* ]] || fail "$c --frobnicate: exit $rc, '$err'"
  fi
done
# A designer reads operations, not the names of classes.
"$exe" calc --help | grep -q "ClickerCalculation\|::" && fail "calc --help speaks of class names"
"$exe" frobnicate >/dev/null 2>&1; [ $? -eq 2 ] || fail "an unknown command: want exit 2"

[ $failed -eq 0 ] && echo "help: all passed"
exit $((failed > 0))
