#!/usr/bin/env bash
# scaling-test.sh KORVENA CLOSE_WINDOW SCALE: under QT_SCALE_FACTOR=SCALE the pointer, moved by
# xdotool to every device pixel of one row and of one column crossing the field, picks what the
# screen shows under its hot spot: after each move the swatch has the color of that screen pixel.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2 scale=$3
source "$here/lib.sh"

QT_SCALE_FACTOR=$scale start_korvena "$exe"
read -r x y w h < <(window_geometry)
# device CLIENT_PIXEL: the first device pixel of it; rounded: the device size of a client size.
device() { awk -v c="$1" -v s="$scale" 'BEGIN { d = c * s; printf "%d", d == int(d) ? d : int(d) + 1 }'; }
rounded() { awk -v c="$1" -v s="$scale" 'BEGIN { printf "%d", int(c * s + 0.5) }'; }
[ "$w $h" = "$(rounded 178) $(rounded 401)" ] || fail "client area ${w}x$h at scale $scale"
sx=$((x + $(device 60))) sy=$((y + $(device 14)))

# check_at DX DY: the pointer at device pixel (DX, DY) of the client picks that pixel's color.
checked=0
check_at() {
  local want got
  want=$(screen_pixel $((x + $1)) $((y + $2)))
  xdotool mousemove $((x + $1)) $((y + $2))
  for _ in $(seq 50); do
    got=$(screen_pixel "$sx" "$sy")
    [ "$got" = "$want" ] && break
    sleep 0.01
  done
  [ "$got" = "$want" ] || fail "scale $scale: at device ($1, $2) the screen shows $want, the swatch $got"
  checked=$((checked + 1))
}

# The field spans client columns 1-127 and rows 130-381 (the status bar covers the rest).
first_x=$(device 1) last_x=$(($(device 128) - 1))
first_y=$(device 130) last_y=$(($(device 382) - 1))
row=$(device 200) column=$(device 70)
for dx in $(seq "$first_x" "$last_x"); do check_at "$dx" "$row"; done
for dy in $(seq "$first_y" "$last_y"); do check_at "$column" "$dy"; done
close_korvena "$close"
echo "scaling test passed at $scale: $checked device pixels"
