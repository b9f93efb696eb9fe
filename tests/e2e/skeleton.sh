#!/usr/bin/env bash
# tapbattle skeleton: poses a shipped skeleton as the game does, prints its
# parts and box as JSON, draws it as a PNG; bad usage exits 2, unusable files
# or names 1, each with a message.
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
assets=${TB_ASSETS:?TB_ASSETS must name the built assets folder}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
# field OBJECT KEY < json: the number KEY of the object OBJECT ({...} without nesting)
field() { grep -o "\"$1\":{[^}]*}" | grep -o "\"$2\":-\?[0-9.e+-]*" | cut -d: -f2; }

hero=$assets/Images/Clicker/Hero/p1001a
out=$("$exe" skeleton "$hero.json" 2>"$dir/err") || fail "setup pose: exit $?: $(cat "$dir/err")"
for key in x y width height; do
  b=$(field bounds $key <<<"$out") h=$(field header $key <<<"$out")
  awk -v b="$b" -v h="$h" 'BEGIN { d = b - h; exit !(b != "" && d < 0.5 && d > -0.5) }' \
    || fail "setup-pose $key $b differs from the header's $h"
done
[[ "$out" == *'"name":"attack","duration":'* ]] || fail "no attack animation with its duration in: ${out:0:200}"
[[ "$out" == *'"name":"weapon","parent":"armR"'* ]] || fail "no weapon bone under armR"

env -u DISPLAY -u WAYLAND_DISPLAY "$exe" skeleton "$hero.json" --animation attack --time 0.15 --png "$dir/hero.png" --scale 0.5 >"$dir/attack.json" 2>"$dir/err" \
  || fail "--animation --png: $(cat "$dir/err")"
w=$(field bounds width <"$dir/attack.json") h=$(field bounds height <"$dir/attack.json")
[ "$w" != "$(field bounds width <<<"$out")" ] || fail "the attack pose has the setup pose's box"
want=$(awk -v w="$w" -v h="$h" 'BEGIN { printf "%d %d", int(w * 0.5) + 1, int(h * 0.5) + 1 }')
got=$(png_size "$dir/hero.png" 2>/dev/null)
# The picture spans the scaled box, rounded out to whole pixels (one more at most).
awk -v g="$got" -v want="$want" 'BEGIN { split(g, a, " "); split(want, b, " ");
  exit !(a[1] >= b[1] - 1 && a[1] <= b[1] + 1 && a[2] >= b[2] - 1 && a[2] <= b[2] + 1) }' \
  || fail "PNG of $got pixels for a box of $w x $h at scale 0.5"
[ "$(od -An -tu1 -j25 -N1 "$dir/hero.png" | tr -d ' ')" = 6 ] || fail "the PNG has no alpha channel"

# Unusable files and names: exit 1 with a message.
"$exe" skeleton "$dir/none.json" >/dev/null 2>"$dir/err"; rc=$?
[ $rc -eq 1 ] && grep -q "none.json" "$dir/err" || fail "missing file: exit $rc, want 1 naming it"
"$exe" skeleton "$hero.json" --animation dance >/dev/null 2>"$dir/err"; rc=$?
[ $rc -eq 1 ] && grep -q "attack" "$dir/err" || fail "unknown animation: exit $rc, want 1 listing the animations"
"$exe" skeleton "$hero.json" --skin gold >/dev/null 2>"$dir/err"; rc=$?
[ $rc -eq 1 ] && grep -q "default" "$dir/err" || fail "unknown skin: exit $rc, want 1 listing the skins"
"$exe" skeleton "$hero.json" --atlas "$dir/none.atlas" >/dev/null 2>"$dir/err"; rc=$?
[ $rc -eq 1 ] || fail "missing --atlas: exit $rc, want 1"
# An atlas whose page image is missing: no blank picture passed off as the pose.
sed 's/^p1001a\.png$/gone.png/' "$hero.atlas" >"$dir/p1001a.atlas"
cp "$hero.json" "$dir/p1001a.json"
"$exe" skeleton "$dir/p1001a.json" --png "$dir/gone.png" >/dev/null 2>"$dir/err"; rc=$?
[ $rc -eq 1 ] && grep -q "gone.png" "$dir/err" && [ ! -e "$dir/gone.png" ] \
  || fail "missing atlas page: exit $rc, want 1 naming it and no picture"

# Bad usage: exit 2 with a message.
for args in "" "--time 1 $hero.json" "$hero.json --scale 0" "$hero.json --scale big" \
            "$hero.json --animation attack --time -1" "$hero.json --png" "$hero.json --bogus" "$hero.json $hero.json"; do
  # shellcheck disable=SC2086
  "$exe" skeleton $args >/dev/null 2>"$dir/err"; rc=$?
  [ $rc -eq 2 ] && [ -s "$dir/err" ] || fail "skeleton $args: exit $rc, want 2 with a message"
done
"$exe" skeleton --help | grep -q -- "--animation NAME" || fail "--help does not describe --animation"
"$exe" --help | grep -q "skeleton" || fail "tapbattle --help does not list the skeleton command"

[ $failed -eq 0 ] && echo "skeleton: all passed"
exit $((failed > 0))
