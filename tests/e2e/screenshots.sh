#!/usr/bin/env bash
# docs/screenshots.tbs still reaches every screen it pictures (a renamed
# button or a panel that no longer opens stops it), each picture is a whole
# 720x1280 frame, and the contact sheet tiles them all, in the script's order.
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }

# The script writes docs/NAME.png below the folder it runs in: a scratch one.
mkdir "$scratch/docs"
(cd "$scratch" && "$exe" script "$root/docs/screenshots.tbs" --window 720x1280 --seed 1) >/dev/null 2>"$scratch/err" ||
  fail "docs/screenshots.tbs: $(cat "$scratch/err")"
mapfile -t shots < <(awk '$1 == "screenshot" { print $2 }' "$root/docs/screenshots.tbs" | awk '!seen[$0]++')
[ ${#shots[@]} -ge 20 ] || fail "the script pictures only ${#shots[@]} screens"
for shot in "${shots[@]}"; do
  size=$(od -An -tu1 -j16 -N8 "$scratch/$shot" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$size" = "720x1280" ] || fail "$shot is '$size', want 720x1280"
done

out=$(cd "$scratch" && /usr/bin/python3 "$root/scripts/contact-sheet.py" --script "$root/docs/screenshots.tbs" \
  --out "$scratch/sheet.png" 2>&1) || fail "contact-sheet.py: $out"
[ "$out" = "wrote $scratch/sheet.png (${#shots[@]} screens)" ] || fail "contact-sheet.py said '$out'"
# A picture the script names but that is not there is refused by name.
rm "$scratch/${shots[0]}"
(cd "$scratch" && /usr/bin/python3 "$root/scripts/contact-sheet.py" --script "$root/docs/screenshots.tbs" \
  --out "$scratch/sheet2.png") 2>"$scratch/err" && fail "contact-sheet.py with a picture missing succeeded"
grep -q "missing ${shots[0]}" "$scratch/err" || fail "the missing picture is not named: $(cat "$scratch/err")"

[ $failed -eq 0 ] && echo "screenshots: all passed"
exit $((failed > 0))
