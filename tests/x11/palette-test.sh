#!/usr/bin/env bash
# palette-test.sh KORVENA CLOSE_WINDOW FIELD_CHECK: the real window shows the palette field pixel
# for pixel, and the pointer moved over it with xdotool turns the swatch into the color under it.
set -euo pipefail
here=$(dirname "$0")
exe=$1 check=$3
source "$here/lib.sh"

start_korvena "$exe"
read -r x y _ _ < <(window_geometry)
screen_shot "$SHOT"
"$check" "$SHOT" "$x" "$y" || fail "the field on screen differs from the palette"

# (32, 130) holds red 31, blue 1; (127, 130) blue 3; (100, 300) red 27, green 19, blue 23.
pick() { # X Y R,G,B
  xdotool mousemove $((x + $1)) $((y + $2))
  sleep 0.3
  screen_shot "$SHOT"
  expect_pixel "$SHOT" $((x + 60)) $((y + 14)) "$3" "the swatch after pointing at ($1, $2)"
}
pick 32 130 248,0,8
pick 127 130 0,0,24
pick 100 300 216,152,184
# A click freezes: moving on leaves the swatch as it was.
xdotool click 1
xdotool mousemove $((x + 32)) $((y + 130))
sleep 0.3
screen_shot "$SHOT"
expect_pixel "$SHOT" $((x + 60)) $((y + 14)) 216,152,184 "the frozen swatch"
kill "$KORVENA_PID"
echo "palette test passed"
