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
[[ "$out" == *'"version":"3.8.99","format":"3.x"'* ]] || fail "the header's version and the format read: ${out:0:120}"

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

# A rig of our own on the hero's page: one arm, as a region or an additive mesh.
cp "$hero.png" "$dir/kit.png"
printf 'kit.png\nsize: 256,1024\narmL\n  xy: 186, 406\n  size: 44, 110\n' >"$dir/kit.atlas"
rig() { # rig FILE BONE-X SLOT-EXTRA ATTACHMENT
  cat >"$1" <<JSON
{"skeleton": {"spine": "4.2.05"}, "bones": [{"name": "root", "x": $2}],
 "slots": [{"name": "arm", "bone": "root", "attachment": "armL"$3}],
 "skins": [{"name": "default", "attachments": {"arm": {"armL": $4}}}]}
JSON
}
region='{"width": 44, "height": 110}'
mesh='{"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 0, 2, 3], "vertices": [0, 110, 44, 110, 44, 0, 0, 0]}'
# One atlas for several files of a rig: kit-pro.json finds kit.atlas.
rig "$dir/kit-pro.json" 0 "" "$region"
headless() { env -u DISPLAY -u WAYLAND_DISPLAY "$exe" skeleton "$@"; }
headless "$dir/kit-pro.json" --png "$dir/kit.png.out" >"$dir/out" 2>"$dir/err"; rc=$?
[ $rc -eq 0 ] && [ -s "$dir/kit.png.out" ] && grep -q '"missingRegions":\[\]' "$dir/out" && grep -q '"format":"4.x"' "$dir/out" \
  || fail "kit-pro.json with kit.atlas: exit $rc: $(cat "$dir/err")"
# Additive parts add light to what lies below: on the transparent default
# nothing shows (exit 4), over a black background the arm does.
rig "$dir/glow.json" 0 ', "blend": "additive"' "$mesh"
cp "$dir/kit.atlas" "$dir/glow.atlas"
headless "$dir/glow.json" --png "$dir/glow.png" >/dev/null 2>"$dir/err"; rc=$?
[ $rc -eq 4 ] && grep -q "nothing" "$dir/err" && [ -s "$dir/glow.png" ] || fail "additive on transparent: exit $rc, want 4"
headless "$dir/glow.json" --png "$dir/glow.png" --background 000000 >/dev/null 2>"$dir/err"; rc=$?
[ $rc -eq 0 ] || fail "additive over black: exit $rc, want 0: $(cat "$dir/err")"
headless "$dir/glow.json" --png "$dir/glow.png" --background red >/dev/null 2>"$dir/err"; rc=$?
[ $rc -eq 2 ] || fail "--background red: exit $rc, want 2"
# A part hidden by its slot's colour: nothing visible, exit 4.
rig "$dir/hidden.json" 0 ', "color": "ffffff00"' "$region"
headless "$dir/hidden.json" --atlas "$dir/kit.atlas" --png "$dir/hidden.png" >/dev/null 2>&1; rc=$?
[ $rc -eq 4 ] || fail "a transparent part: exit $rc, want 4"
# A region the atlas lacks: named, left out, exit 3 (the JSON lists it).
rig "$dir/lack.json" 0 "" '{"name": "gone", "width": 4, "height": 4}'
"$exe" skeleton "$dir/lack.json" --atlas "$dir/kit.atlas" >"$dir/out" 2>"$dir/err"; rc=$?
[ $rc -eq 3 ] && grep -q '"gone"' "$dir/err" && grep -q '"missingRegions":\["gone"\]' "$dir/out" \
  || fail "missing region: exit $rc, want 3 naming it: $(cat "$dir/err")"
# A bone at 1e39 is not a finite float: exit 1, no picture.
rig "$dir/far.json" 1e39 "" "$region"
headless "$dir/far.json" --atlas "$dir/kit.atlas" --png "$dir/far.png" >/dev/null 2>"$dir/err"; rc=$?
[ $rc -eq 1 ] && grep -q "finite" "$dir/err" && [ ! -e "$dir/far.png" ] || fail "bone at 1e39: exit $rc, want 1 and no picture"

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
