#!/usr/bin/env bash
# tapbattle message: a gift left for the game is granted at its next start,
# once, however often the game starts again (also after a kill); a push
# message is only noted; the default folder is the player's own; bad
# arguments are refused with exit 2.
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

game="$scratch/game"
out=$("$exe" message --data-dir "$game" 'type=rewardgems&rewardamount=50'); rc=$?
[[ $rc -eq 0 && "$out" == "message "*" left for the game in $game/" ]] || fail "message: exit $rc, '$out'"
"$exe" message --data-dir "$game" --push 'firebase=reward&gem=9' >/dev/null || fail "message --push failed"
[[ $(ls "$game/inbox" | wc -l) -eq 2 ]] || fail "the inbox does not hold the two messages: $(ls -a "$game/inbox")"

# The game starts, grants the gift once, and the kill (restart) does not bring it back.
cat >"$scratch/gift.tbs" <<'SCRIPT'
advance 1
expect wallet.bucks ["50","0"]
restart
advance 1
expect wallet.bucks ["50","0"]
SCRIPT
"$exe" script "$scratch/gift.tbs" --data-dir "$game" >/dev/null 2>"$scratch/err" || fail "gift script: $(cat "$scratch/err")"
[[ -z "$(ls "$game/inbox")" ]] || fail "handled messages left in the inbox: $(ls "$game/inbox")"

# A second gift on the same save adds up; the first is not paid again.
"$exe" message --data-dir "$game" 'rewardamount=7&type=rewardgems' >/dev/null
printf 'advance 1\nexpect wallet.bucks ["57","0"]\n' >"$scratch/again.tbs"
"$exe" script "$scratch/again.tbs" --data-dir "$game" >/dev/null 2>"$scratch/err" || fail "second gift: $(cat "$scratch/err")"

# Without --data-dir the message goes to the player's data folder.
XDG_DATA_HOME="$scratch/xdg" "$exe" message 'type=rewardgems&rewardamount=5' >/dev/null || fail "default folder"
[[ $(ls "$scratch/xdg/tapbattle/inbox" 2>/dev/null | wc -l) -eq 1 ]] || fail "no message in \$XDG_DATA_HOME/tapbattle/inbox"

# rejects ARGS...: exit 2 with a message, nothing on stdout, nothing written.
rejects() {
    local out rc
    out=$(XDG_DATA_HOME="$scratch/none" "$exe" message "$@" 2>"$scratch/err"); rc=$?
    [[ $rc -eq 2 && -z "$out" && -s "$scratch/err" ]] || fail "message $* -> exit $rc, '$out', want exit 2"
    [[ ! -e "$scratch/none/tapbattle/inbox" ]] || fail "message $* wrote to the inbox"
}
rejects
rejects ''
rejects --push
rejects --data-dir
rejects --loud 'type=rewardgems'
rejects one two
[[ $("$exe" message --help | head -1) == "usage: tapbattle message"* ]] || fail "message --help"

# Messages the game would drop are refused with the reason, before anything is written.
for text in 'type=rewardgems&rewardamount=99999' 'rewardamount=50' 'type=rewardgems&rewardamount=' \
            'type=rewardgems&rewardamount=5x' 'type=coins&rewardamount=5'; do
  rejects "$text"
  grep -q "would not use this message: .*\(rewardamount\|type=rewardgems\)" "$scratch/err" ||
    fail "message '$text': no reason given: $(cat "$scratch/err")"
done
rejects --push 'hello=world'
# A folder that cannot be made is "cannot write" (1), not bad usage.
: >"$scratch/plain-file"
"$exe" message --data-dir "$scratch/plain-file/game" 'type=rewardgems&rewardamount=5' >/dev/null 2>"$scratch/err"; rc=$?
[[ $rc -eq 1 && -s "$scratch/err" ]] || fail "a folder that cannot be made: exit $rc, want 1"

# A gift file left in the inbox by hand, with the line end an editor adds, is
# granted; one the game cannot use is reported, not dropped without a word.
hand="$scratch/hand"
mkdir -p "$hand/inbox"
printf 'type=rewardgems&rewardamount=8\n' >"$hand/inbox/1-by-hand.inapp"
printf 'type=rewardgems&rewardamount=123456\n' >"$hand/inbox/2-too-big.inapp"
printf 'advance 1\nexpect wallet.bucks ["8","0"]\n' >"$scratch/hand.tbs"
"$exe" script "$scratch/hand.tbs" --data-dir "$hand" >/dev/null 2>"$scratch/err" || fail "hand-made gift: $(cat "$scratch/err")"
grep -q "message 2-too-big is left unused: its rewardamount '123456'" "$scratch/err" ||
  fail "the unusable gift was dropped without a word: $(cat "$scratch/err")"

[[ $failed -eq 0 ]] && echo "message: all checks passed"
exit $((failed > 0))
