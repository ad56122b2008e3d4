#!/usr/bin/env bash
# slot-marks-test.sh KORVENA CLOSE_WINDOW [SHOTS]: the palette window's slots on light and dark
# colors as its users see them, under openbox with real X input, judged from screenshots
# (slot_marks.py): every slot framed against its color and the window's, the current, selected
# and linked slots marked visibly on white, black and blue and apart from each other; a status
# line too long for a narrow window ends in "…" with no glyph cut, while AT-SPI reads it whole.
# SHOTS, where given, keeps the screenshots.
set -euo pipefail
here=$(dirname "$0")
exe=$1 shots=${3:-}
source "$here/lib.sh"
dir=$(mktemp -d)
trap 'kill "${KORVENA_PID:-}" "${WM_PID:-}" 2>/dev/null || true; rm -rf "$SHOT" "$dir"' EXIT
start_wm openbox
atspi_dir="$here/../atspi"

# White twice, near-white, black, blue, the window's own grey nearly, grey, red, green, yellow,
# then black and blue again: slots 10 and 11 are 3 and 4 in another state.
printf 'JASC-PAL\r\n0100\r\n12\r\n%s' "$(printf '%s\r\n' '255 255 255' '255 255 255' \
  '247 247 247' '0 0 0' '0 0 255' '239 239 239' '132 132 132' '255 0 0' '0 255 0' \
  '255 255 0' '0 0 0' '0 0 255')" >"$dir/m.pal"
caption='m.pal - Korvena palette'
start_with_palette "$exe" "$dir/m.pal" '^m\.pal - Korvena palette$'
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
n=0
shots_taken=()
# snap STATES: a screenshot of what STATES says the slots show (see slot_marks.py).
snap() {
  n=$((n + 1))
  import -window root -depth 8 "$dir/$n.ppm"
  [ -z "$shots" ] || convert "$dir/$n.ppm" "$shots/slots-$n.png"
  shots_taken+=("$dir/$n.ppm:$1")
}
judge() { /usr/bin/python3 "$here/slot_marks.py" "$atspi_dir" "$caption" "$@"; }

# The current slot on white, on black, on blue; a selection over near-white, black and blue.
key Home
snap current=0
key Right
snap current=1
key Right Right
snap current=3
key Right
snap current=4
key shift+Left shift+Left shift+Left
snap current=1,selected=1-4
# A click links black slot 10; the current slot moves on to blue slot 11. Slots are found by
# red slot 7 and green slot 8: a black one may be a ring's black line, a blue one selected.
read -r rx ry < <(find_slot 248,0,0) || true
read -r gx _ < <(find_slot 0,248,0) || true
[ "${rx:-none}" != none ] && [ "${gx:-none}" != none ] || fail "the red and green slots are not on the screen"
cell=$((gx - rx))
slot_x() { echo $((rx + ($1 - 7) * cell)); }
xdotool mousemove "$(slot_x 10)" "$ry" click 1
sleep 0.4
snap current=10,linked=10
key Right
snap current=11,linked=10
# Linked white: slot 1 clicked, then the keys take the current slot away from it.
xdotool mousemove "$(slot_x 1)" "$ry" click 1
sleep 0.4
key Right
snap current=2,linked=1
# With the main window active the current slot's band takes the window's tone: still seen.
xdotool windowactivate --sync "$KORVENA_WID" 2>/dev/null || true
sleep 0.4
snap current=2,linked=1
xdotool windowactivate --sync "$pal" 2>/dev/null || true
key Left
snap current=1,linked=1
xdotool windowactivate --sync "$KORVENA_WID" 2>/dev/null || true
sleep 0.4
snap current=1,linked=1
verdict=$(judge slots "${shots_taken[@]}")
[ "$verdict" = ok ] || fail "the slots: $verdict"

# Narrowed as far as it goes, the window shows slot 0's line cut with "…"; AT-SPI reads it whole.
xdotool windowsize "$pal" 200 400
sleep 0.6
# Slot 0 by red slot 7 and green slot 8 again, a few pixels inside where slot 7's run starts.
read -r rx ry < <(find_slot 248,0,0) || true
read -r gx _ < <(find_slot 0,248,0) || true
[ "${rx:-none}" != none ] && [ "${gx:-none}" != none ] || fail "the slots are gone from the narrowed window"
xdotool mousemove $((rx - 7 - 7 * (gx - rx))) $((ry - 7))
sleep 0.5
import -window root -depth 8 "$dir/status.ppm"
[ -z "$shots" ] || convert "$dir/status.ppm" "$shots/status.png"
status=$(judge status "$dir/status.ppm")
[ "$(head -n1 <<<"$status")" = 'Slot 0 (row 0, index 0): 32767, levels 31, 31, 31, transparent; the same as slot 1' ] ||
  fail "AT-SPI reads the status line as: $(head -n1 <<<"$status")"
[ "$(tail -n1 <<<"$status")" = ok ] || fail "the status line: $(tail -n1 <<<"$status")"
echo "slot marks test passed"
