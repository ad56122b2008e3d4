#!/usr/bin/env bash
# error-box-test.sh KORVENA CLOSE_WINDOW: the real "Please Input Number!" box, as a screen reader
# and the screen show it: one button, named "OK", whose face carries no icon; Enter closes it
# and the program goes on.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"

start_korvena "$exe"
read -r x y _ _ < <(window_geometry)
# "New " with an empty word entry: Space on the focused button clicks it.
xdotool mousemove $((x + 100)) $((y + 20)) click 1
xdotool key ctrl+a BackSpace Tab space
read -r name bx by bw bh < <(/usr/bin/python3 "$here/error_box.py" "$here/../atspi") ||
  fail "the error box is not as it should be"
[ "$name" = OK ] || fail "the box's button is named '$name'"
# Inside the button's frame (the default button's frame is drawn in the highlight color), its
# face is greys only: the word and nothing in color beside it.
spread=$(import -window root -crop $((bw - 8))x$((bh - 8))+$((bx + 4))+$((by + 4)) -depth 8 ppm:- |
  /usr/bin/python3 "$here/shot.py" colorless)
[ "$spread" -le 24 ] || fail "the OK button's face shows color (channel spread $spread): an icon"

box=$(wait_for_window '^Error$')
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do
  xwininfo -id "$box" 2>/dev/null | grep -q 'IsViewable' || break
  sleep 0.1
done
xwininfo -id "$box" 2>/dev/null | grep -q 'IsViewable' && fail "Enter did not close the box"
close_korvena "$close"
echo "error box test passed"
