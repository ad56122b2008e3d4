#!/usr/bin/env bash
# palette-placement-test.sh KORVENA CLOSE_WINDOW: palette windows opened together from the command
# line, under openbox and then xfwm4 on a 1366x768 screen, judged from the frames the window
# manager gives them. Four 16-slot palettes: each frame within the work area, none over another
# or over the main window. Three more, a 256-slot one among them, where the screen has no room
# left: every earlier window's title bar still shows.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"
dir=$(mktemp -d)
trap 'kill "${KORVENA_PID:-}" "${WM_PID:-}" 2>/dev/null || true; rm -rf "$SHOT" "$dir"' EXIT

for name in a b c d e f; do
  /usr/bin/python3 - "$dir/$name.pal" "$name" <<'PY'
import sys
n = ord(sys.argv[2])
with open(sys.argv[1], "w", newline="") as out:
    out.write("JASC-PAL\r\n0100\r\n16\r\n")
    for i in range(16):
        out.write(f"{(i * 3 + n) % 32 * 8} {i * 16} {(31 - i * 2) * 8}\r\n")
PY
done
/usr/bin/python3 - "$dir/big.pal" <<'PY'
import sys
with open(sys.argv[1], "w", newline="") as out:
    out.write("JASC-PAL\r\n0100\r\n256\r\n")
    for i in range(256):
        out.write(f"{i % 32 * 8} {i * 7 % 32 * 8} {(31 - i % 32) * 8}\r\n")
PY

work_area() { xprop -root _NET_WORKAREA | awk -F'[=,]' '{print $2 + 0, $3 + 0, $4 + 0, $5 + 0}'; }
# frame ID: "X Y W H TOP" of the window's frame on the screen, TOP its title bar's height.
frame() {
  local x y w h l r t b
  for _ in $(seq 50); do
    xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '=' && break
    sleep 0.1
  done
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF}
    /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | awk -F'[=,]' '{print $2 + 0, $3 + 0, $4 + 0, $5 + 0}')
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) "$t"
}
# frames NAME...: the frames of the main window and of each palette window NAME, a line each.
frames() {
  frame "$KORVENA_WID"
  for name in "$@"; do
    frame "$(wait_for_window "^$name - Korvena palette$")"
  done
}

for wm in openbox xfwm4; do
  start_wm "$wm"
  for _ in $(seq 50); do [ "$(work_area | cut -d' ' -f3)" -gt 0 ] && break; sleep 0.1; done
  read -r ax ay aw ah < <(work_area)

  "$exe" "$dir"/{a,b,c,d}.pal &
  KORVENA_PID=$!
  KORVENA_WID=$(wait_for_window '^QXV Korvena$')
  [ -n "$KORVENA_WID" ] || fail "no main window under $wm"
  sleep 1
  verdict=$(frames a.pal b.pal c.pal d.pal | /usr/bin/python3 -c '
import sys
ax, ay, aw, ah = map(int, sys.argv[1:5])
frames = [tuple(map(int, line.split())) for line in sys.stdin]
for i, (x, y, w, h, _) in enumerate(frames):
    if x < ax or y < ay or x + w > ax + aw or y + h > ay + ah:
        sys.exit(f"window {i} at {x},{y} {w}x{h} leaves the work area")
    for j, (x2, y2, w2, h2, _) in enumerate(frames[:i]):
        if x < x2 + w2 and x2 < x + w and y < y2 + h2 and y2 < y + h:
            sys.exit(f"window {i} at {x},{y} {w}x{h} covers window {j} at {x2},{y2} {w2}x{h2}")
print("ok")' "$ax" "$ay" "$aw" "$ah")
  [ "$verdict" = ok ] || fail "under $wm, four palettes: $verdict"
  close_korvena "$close"

  # Past the room the screen has: each earlier title bar keeps most of its width in sight.
  "$exe" "$dir"/{a,b,big,c,d,e,f}.pal &
  KORVENA_PID=$!
  KORVENA_WID=$(wait_for_window '^QXV Korvena$')
  sleep 1
  verdict=$(frames a.pal b.pal big.pal c.pal d.pal e.pal f.pal | /usr/bin/python3 -c '
import sys
frames = [tuple(map(int, line.split())) for line in sys.stdin]
for i, (x, y, w, h, t) in enumerate(frames[1:], 1):
    row = y + t // 2
    seen = [True] * w
    for (x2, y2, w2, h2, _) in frames[i + 1:]:
        if y2 <= row < y2 + h2:
            for k in range(max(x, x2) - x, min(x + w, x2 + w2) - x):
                seen[k] = False
    if sum(seen) < w // 2:
        sys.exit(f"window {i} shows {sum(seen)} of its title bar'"'"'s {w} pixels")
print("ok")')
  [ "$verdict" = ok ] || fail "under $wm, seven palettes: $verdict"
  close_korvena "$close"
  kill "$WM_PID" 2>/dev/null || true
  wait "$WM_PID" 2>/dev/null || true
done
echo "palette placement test passed"
