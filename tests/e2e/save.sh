#!/usr/bin/env bash
# tapbattle save: a save exported from one folder and imported into another
# plays on there as it was; a text that is not a save is refused with exit 1
# and the save left as it was; bad arguments are refused with exit 2.
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# A player with bucks from a gift and the tutorial behind them.
cat >"$scratch/play.tbs" <<'SCRIPT'
setting GoalTutorialIndex 2
host-message type=rewardgems&rewardamount=70
advance 1
expect wallet.bucks ["70","0"]
SCRIPT
"$exe" script "$scratch/play.tbs" --data-dir "$scratch/home" >/dev/null 2>"$scratch/err" || fail "play: $(cat "$scratch/err")"

"$exe" save export --data-dir "$scratch/home" "$scratch/save.txt" 2>"$scratch/err" || fail "export: $(cat "$scratch/err")"
[[ $(head -c 17 "$scratch/save.txt") == "TAPBATTLE-SAVE 1 " ]] || fail "export header: $(head -1 "$scratch/save.txt")"
"$exe" save export --data-dir "$scratch/home" >"$scratch/stdout.txt" || fail "export to standard output"
[[ $(head -1 "$scratch/stdout.txt") == $(head -1 "$scratch/save.txt") ]] || fail "standard output differs"

out=$("$exe" save import "$scratch/save.txt" --data-dir "$scratch/away"); rc=$?
[[ $rc -eq 0 && "$out" == "loaded $scratch/save.txt into $scratch/away/" ]] || fail "import: exit $rc, '$out'"
printf 'advance 1\nexpect wallet.bucks ["70","0"]\nexpect battle.state "fighting"\n' >"$scratch/check.tbs"
"$exe" script "$scratch/check.tbs" --data-dir "$scratch/away" >/dev/null 2>"$scratch/err" ||
  fail "the imported save does not play on: $(cat "$scratch/err")"

# Over a save: the replaced one is kept beside it.
out=$("$exe" save import - --data-dir "$scratch/away" <"$scratch/save.txt"); rc=$?
[[ $rc -eq 0 && "$out" == *"the save it replaced is kept as $scratch/away/save-replaced-"*".txt" ]] ||
  fail "import over a save: exit $rc, '$out'"

# Not a save: exit 1, the reason, the save untouched.
before=$(cat "$scratch/away/database.sqlite" | md5sum)
head -c 2000 "$scratch/save.txt" >"$scratch/cut.txt"
"$exe" save import "$scratch/cut.txt" --data-dir "$scratch/away" >/dev/null 2>"$scratch/err"; rc=$?
[[ $rc -eq 1 && "$(cat "$scratch/err")" == *"cut short"*"the current save is kept"* ]] ||
  fail "a cut save: exit $rc, '$(cat "$scratch/err")'"
[[ $(cat "$scratch/away/database.sqlite" | md5sum) == "$before" ]] || fail "a refused import changed the save"
"$exe" save export --data-dir "$scratch/none" >/dev/null 2>"$scratch/err"; rc=$?
[[ $rc -eq 1 && "$(cat "$scratch/err")" == *"no saved game"* ]] || fail "export of nothing: exit $rc"

# Bad usage: exit 2.
for args in "" "copy" "import" "export a b" "export --verbose"; do
  # shellcheck disable=SC2086
  "$exe" save $args >/dev/null 2>&1; rc=$?
  [[ $rc -eq 2 ]] || fail "'save $args' exits $rc, not 2"
done

[[ $failed -eq 0 ]] && echo "save: all checks passed"
exit $((failed > 0))
