#!/usr/bin/env bash
# typed-input-test.sh KORVENA CLOSE_WINDOW: a letter typed into an emptied channel field of the
# real window brings the modal "Error" box, centred on the screen; Enter closes it and the color
# is as it was.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"

start_korvena "$exe"
read -r x y _ _ < <(window_geometry)
# Red to 3 with the up-down's upper arrow.
for _ in 1 2 3; do xdotool mousemove $((x + 166)) $((y + 36)) click 1; done
xdotool mousemove $((x + 140)) $((y + 44)) click 1
xdotool key ctrl+a BackSpace a

box=$(wait_for_window '^Error$')
[ -n "$box" ] || fail "no window captioned 'Error' appeared"
read -r bx by bw bh < <(KORVENA_WID=$box window_geometry)
screen_w=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1]}')
screen_h=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[2]}')
dx=$((bx + bw / 2 - screen_w / 2)) dy=$((by + bh / 2 - screen_h / 2))
[ "${dx#-}" -le 3 ] && [ "${dy#-}" -le 3 ] || fail "the box is not centred: ($bx, $by) ${bw}x$bh"

# Without a window manager the box gets the keyboard only once Qt has made it active; give it
# the focus, so that Enter cannot reach the screen before the box does.
box_open() { xwininfo -id "$box" 2>/dev/null | grep -q 'Map State: IsViewable'; }
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do
  box_open || break
  sleep 0.1
done
box_open && fail "Enter did not close the box"
kill -0 "$KORVENA_PID" 2>/dev/null || fail "korvena ended"

sleep 0.3
screen_shot "$SHOT"
expect_pixel "$SHOT" $((x + 60)) $((y + 14)) 24,0,0 "the swatch after the box"
close_korvena "$close"
echo "typed input test passed"
