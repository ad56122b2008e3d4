#!/usr/bin/env bash
# held-press-test.sh KORVENA CLOSE_WINDOW: a press in progress when the error box comes ends there.
# For a scroll-bar arrow and an up-down arrow: hold it, bring the box with the keyboard, let the
# button go while the box is up, close the box, rest the pointer on the arrow; the level stays
# put while the box is up and for a second after.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"

start_korvena "$exe"
read -r x y _ _ < <(window_geometry)
# "New " with an empty word entry brings the box; the entry is emptied once for both rounds.
xdotool mousemove $((x + 100)) $((y + 20)) click 1
xdotool key ctrl+a BackSpace

# held_round NAME ARROW_X ARROW_Y KEYS...: holds the left button on the arrow at client
# (ARROW_X, ARROW_Y), types KEYS, which must bring the box, and checks the level from then on.
held_round() {
  local name=$1 ax=$((x + $2)) ay=$((y + $3))
  shift 3
  xdotool mousemove "$ax" "$ay" mousedown 1
  xdotool key "$@"
  local box
  box=$(wait_for_window '^Error$')
  [ -n "$box" ] || fail "$name: the box did not come"
  local held
  held=$(swatch)
  xdotool mouseup 1
  sleep 0.7
  [ "$(swatch)" = "$held" ] || fail "$name: the level moved under the box ($held, now $(swatch))"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 50); do
    xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || break
    sleep 0.1
  done
  xwininfo -id "$box" 2>/dev/null | grep -q IsViewable && fail "$name: Return did not close the box"
  # The pointer rests on the arrow, no button held.
  xdotool mousemove "$ax" "$ay"
  sleep 1
  [ "$(swatch)" = "$held" ] || fail "$name: the level moved after the box ($held, now $(swatch))"
}

# Red's right arrow. The press gives the bar the focus; eight Tabs reach "New ", Space clicks it.
held_round "scroll-bar arrow" 66 46 Tab Tab Tab Tab Tab Tab Tab Tab space
# Green's upper up-down arrow. It takes no focus: "New " keeps it.
xdotool mousemove $((x + 100)) $((y + 20)) click 1 key Tab
held_round "up-down arrow" 166 61 space
close_korvena "$close"
echo "held press test passed"
