#!/usr/bin/env bash
# scaling-test.sh KORVENA CLOSE_WINDOW [pick|no-pick] SCALE...: at each QT_SCALE_FACTOR=SCALE the
# pointer, moved by xdotool to every device pixel of one row and of one column crossing the field,
# picks what the screen shows under its hot spot: after each move the swatch has the color of
# that screen pixel. With pick, the screen pick (Ctrl+Shift+P) does the same over a row through
# the controls and a column through the field.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2 pick=$3
shift 3
source "$here/lib.sh"

for scale in "$@"; do
QT_SCALE_FACTOR=$scale start_korvena "$exe"
read -r x y w h < <(window_geometry)
# device CLIENT_PIXEL: the first device pixel of it; rounded: the device size of a client size.
device() { awk -v c="$1" -v s="$scale" 'BEGIN { d = c * s; printf "%d", d == int(d) ? d : int(d) + 1 }'; }
rounded() { awk -v c="$1" -v s="$scale" 'BEGIN { printf "%d", int(c * s + 0.5) }'; }
[ "$w $h" = "$(rounded 178) $(rounded 401)" ] || fail "client area ${w}x$h at scale $scale"
sx=$((x + $(device 60))) sy=$((y + $(device 14)))


# sweep: the pointer walks the "DX DY" device pixels of the client on standard input, and at
# each the swatch takes the color the screen shows there; prints how many were checked.
sweep() {
  awk -v x="$x" -v y="$y" '{ print x + $1, y + $2 }' | "$KORVENA_TOOLS/pointer-sweep" "$sx" "$sy" ||
    fail "scale $scale"
}
row_of() { seq "$1" "$2" | awk -v r="$3" '{ print $1, r }'; }
column_of() { seq "$1" "$2" | awk -v c="$3" '{ print c, $1 }'; }

# The field spans client columns 1-127 and rows 130-381; the status bar covers the rest, on the
# screen from its top edge scaled and rounded, as Qt places a control.
first_x=$(device 1) last_x=$(($(device 128) - 1))
first_y=$(device 130) last_y=$(($(rounded 382) - 1))
row=$(device 200) column=$(device 70)
field=$( { row_of "$first_x" "$last_x" "$row"; column_of "$first_y" "$last_y" "$column"; } | sweep)
picked=0
# The screen pick reads the screen itself: over the same pixels, on past the window's edge onto
# the root window, it takes the device pixel under the hot spot too.
if [ "$pick" = pick ]; then
  xsetroot -solid '#3060A0'
  xdotool key ctrl+shift+p
  sleep 0.3
  picked=$( { row_of "$first_x" "$(($(rounded 178) + 8))" "$row"
              column_of "$first_y" "$last_y" "$column"; } | sweep)
  xdotool key Escape
fi
close_korvena "$close"
echo "scaling test passed at $scale: $field device pixels of the field, $picked of the screen pick"
done
