#!/usr/bin/env bash
# tapbattle --screenshot: plays headless (no display needed) and writes a PNG of
# the window's frame at the chosen size; bad flags exit 2 with a message.
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# png_size FILE -> "W H" from the PNG header
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; }

# Default size, no display at all.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$exe" --screenshot "$dir/shot.png" --after 1 --data-dir "$dir/data" 2>"$dir/err")
rc=$?
[ $rc -eq 0 ] || fail "--screenshot exit $rc: $(cat "$dir/err")"
if [ -f "$dir/shot.png" ] && is_png "$dir/shot.png"; then
  [ "$(png_size "$dir/shot.png")" = "720 1280" ] || fail "default screenshot is $(png_size "$dir/shot.png"), want 720 1280"
  # A picture of a running game is not one flat colour: it does not shrink to a few hundred bytes.
  [ "$(stat -c %s "$dir/shot.png")" -gt 2000 ] || fail "the screenshot looks blank ($(stat -c %s "$dir/shot.png") bytes)"
else
  fail "no PNG written"
fi
[[ "$out" == *"shot.png"* ]] || fail "no word of the written file on stdout: '$out'"

# No video driver is needed at all: one that does not exist gives the same picture.
env -u DISPLAY SDL_VIDEODRIVER=no-such-driver "$exe" --screenshot "$dir/nodriver.png" --after 1 --data-dir "$dir/data2" \
  >/dev/null 2>"$dir/err" || fail "--screenshot with an unknown video driver: $(cat "$dir/err")"
cmp -s "$dir/shot.png" "$dir/nodriver.png" || fail "the screenshot depends on the video driver"

# Nor a GL stack: the software renderer draws into memory, and a library the
# picture never uses costs every start its load.
LD_DEBUG=files env -u DISPLAY "$exe" --screenshot "$dir/nogl.png" --after 0 --data-dir "$dir/data3" >/dev/null 2>"$dir/libs"
if grep -E "libEGL|libGLX|libGL\.so|_dri\.so" "$dir/libs" | head -n 3 | grep -q .; then
  fail "the screenshot loaded a GL stack: $(grep -m1 -E "libEGL|libGLX|libGL\.so|_dri\.so" "$dir/libs")"
fi

# --window chooses the frame, through the play subcommand too.
env -u DISPLAY "$exe" play --window 360x640 --screenshot "$dir/small.png" --after 0.5 --data-dir "$dir/data" >/dev/null 2>&1 \
  || fail "play --window 360x640 --screenshot failed"
[ -f "$dir/small.png" ] && [ "$(png_size "$dir/small.png")" = "360 640" ] || fail "--window 360x640 gave $(png_size "$dir/small.png" 2>/dev/null)"

# The script command: a picture of the frame at that moment of the script.
printf 'advance 1\nscreenshot %s\ntap-text HEROES\nadvance 1\nscreenshot %s\n' "$dir/s1.png" "$dir/s2.png" >"$dir/shots.tbs"
"$exe" script "$dir/shots.tbs" --data-dir "$dir/script-data" >/dev/null 2>"$dir/err" || fail "script screenshot: $(cat "$dir/err")"
[ -f "$dir/s1.png" ] && [ "$(png_size "$dir/s1.png")" = "720 1280" ] || fail "script screenshot gave no 720x1280 PNG"
cmp -s "$dir/s1.png" "$dir/s2.png" && fail "the second script screenshot does not show the opened hero list"
printf 'screenshot\n' >"$dir/bad.tbs"
"$exe" script "$dir/bad.tbs" --data-dir "$dir/script-data" >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] || fail "screenshot without a FILE: exit $rc, want 2"

# Bad usage: exit 2, a message, no file.
for args in "--window 720" "--window 0x1280" "--window axb" "--screenshot" "--after 2" \
            "--screenshot $dir/x.png --after -1" "--screenshot $dir/x.png --after soon" "--bogus"; do
  # shellcheck disable=SC2086
  "$exe" play $args --data-dir "$dir/data" >/dev/null 2>"$dir/err"; rc=$?
  [ $rc -eq 2 ] && [ -s "$dir/err" ] || fail "play $args: exit $rc, want 2 with a message"
done
[ ! -e "$dir/x.png" ] || fail "a rejected command wrote a file"

"$exe" play --help | grep -q -- "--screenshot" || fail "play --help does not describe --screenshot"

# Playing without a display ends at once with a word on what to do, rather
# than running an invisible window until killed.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$exe" --data-dir "$dir/data" >/dev/null 2>"$dir/err"; rc=$?
[ $rc -eq 1 ] && grep -q "display" "$dir/err" || fail "play without a display: exit $rc, want 1 and a message"

[ $failed -eq 0 ] && echo "screenshot: all passed"
exit $((failed > 0))
