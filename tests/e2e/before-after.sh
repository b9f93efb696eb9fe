#!/usr/bin/env bash
# scripts/before-after strips only the screens that differ, before above
# after, in the script's order, and writes nothing when no screen differs.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
tool() { /usr/bin/python3 "$root/scripts/before-after" "$@"; }

mkdir "$scratch/before" "$scratch/after"
printf 'screenshot docs/second.png\nscreenshot docs/first.png\n' >"$scratch/order.tbs"
/usr/bin/python3 - "$scratch" <<'PY' || fail "could not make the pictures"
import sys
from PIL import Image
d = sys.argv[1]
for folder in ("before", "after"):
    Image.new("RGB", (72, 128), (10, 20, 30)).save(d + "/%s/same.png" % folder)
Image.new("RGB", (72, 128), (10, 20, 30)).save(d + "/before/first.png")
changed = Image.new("RGB", (72, 128), (10, 20, 30))
changed.putpixel((3, 4), (200, 20, 30))
changed.save(d + "/after/first.png")
Image.new("RGB", (72, 128), (90, 20, 30)).save(d + "/after/second.png")
PY

out=$(tool "$scratch/before" "$scratch/after" --script "$scratch/order.tbs" --out "$scratch/strip.png" 2>&1) ||
  fail "before-after: $out"
[ "$out" = "wrote $scratch/strip.png (2 of 3 screens differ: second, first)" ] || fail "before-after said '$out'"
size=$(od -An -tu1 -j16 -N8 "$scratch/strip.png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
[ "$size" = "556x958" ] || fail "the strip is '$size', want two columns of a 240-wide picture over another: 556x958"
# A change within the tolerance is no change; with none, nothing is written.
out=$(tool "$scratch/before" "$scratch/before" --out "$scratch/none.png" 2>&1) || fail "before-after: $out"
[ "$out" = "before-after: no screen differs (2 compared)" ] || fail "before-after said '$out'"
[ -e "$scratch/none.png" ] && fail "a strip was written with nothing different"
rm "$scratch/after/second.png"
out=$(tool "$scratch/before" "$scratch/after" --tolerance 200 --out "$scratch/none.png" 2>&1) ||
  fail "before-after: $out"
[ "$out" = "before-after: no screen differs (2 compared)" ] || fail "with a tolerance it said '$out'"
tool "$scratch/before" "$scratch/missing" 2>"$scratch/err" && fail "a missing folder was accepted"
grep -q "is not a folder" "$scratch/err" || fail "the missing folder is not named: $(cat "$scratch/err")"

[ $failed -eq 0 ] && echo "before-after: all passed"
exit $((failed > 0))
