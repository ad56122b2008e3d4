#!/usr/bin/env bash
# foreign-destroy-test.sh KORVENA CLOSE_WINDOW: windows destroyed by another client
# (xdotool windowclose). The error box destroyed goes as if its OK had been pressed: the window
# takes input again and answers a close request. The main window destroyed ends the program with
# exit code 0, whether or not the box is up. No X error is reported on the way.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"
log=$(mktemp)
trap 'rm -f "$SHOT" "$log"' EXIT

# bring_box: "New " with an empty word entry; prints the box's id.
bring_box() {
  xdotool mousemove $((x + 100)) $((y + 20)) click 1
  xdotool key ctrl+a BackSpace Tab space
  local box
  box=$(wait_for_window '^Error$')
  [ -n "$box" ] || fail "the box did not come"
  echo "$box"
}

# ends_with_zero WHAT: the program ends within five seconds, with exit code 0.
ends_with_zero() {
  timeout 5 tail -s 0.05 --pid="$KORVENA_PID" -f /dev/null || fail "$1: the program runs on"
  local code=0
  wait "$KORVENA_PID" || code=$?
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
}

no_x_errors() {
  ! grep -i 'XCB error' "$log" || fail "$1: X errors were reported"
}

# The box destroyed: the window is no longer blocked. "$7C00" then "New " shows full blue.
start_korvena "$exe" 2>"$log"
read -r x y _ _ < <(window_geometry)
xdotool windowclose "$(bring_box)"
xdotool mousemove $((x + 100)) $((y + 20)) click 1
xdotool key ctrl+a BackSpace type '$7C00'
xdotool key Tab space
before=$(swatch)
[ "$(swatch_after_change "$before")" = 0,0,248 ] || [ "$before" = 0,0,248 ] ||
  fail "the window takes no input after its box was destroyed (swatch $(swatch))"
"$close" "$KORVENA_WID"
ends_with_zero "a close request after the box was destroyed"
no_x_errors "the box destroyed"

# The main window destroyed, with no box and with the box up.
for box_up in no yes; do
  start_korvena "$exe" 2>"$log"
  read -r x y _ _ < <(window_geometry)
  [ "$box_up" = yes ] && bring_box >/dev/null
  xdotool windowclose "$KORVENA_WID"
  ends_with_zero "the main window destroyed (box up: $box_up)"
  no_x_errors "the main window destroyed (box up: $box_up)"
done
echo "foreign destroy test passed"
