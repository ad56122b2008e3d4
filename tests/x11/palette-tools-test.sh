#!/usr/bin/env bash
# palette-tools-test.sh KORVENA CLOSE_WINDOW [SHOTS]: the palette window's tools as their users
# meet them, under openbox with real X input, judged from the screen and from what AT-SPI reads:
# the current slot's fields (a word, a level, a screen color, each with Enter; Escape back to the
# slots), Edit > Adjust with its preview and Cancel, Sort by from the menu with Shift, Select >
# Duplicates and Merge, Window > Compare with. SHOTS, where given, keeps the screenshots.
set -euo pipefail
here=$(dirname "$0")
exe=$1 shots=${3:-}
source "$here/lib.sh"
dir=$(mktemp -d)
trap 'kill "${KORVENA_PID:-}" "${WM_PID:-}" 2>/dev/null || true; rm -rf "$SHOT" "$dir"' EXIT
start_wm openbox
atspi_dir="$here/../atspi"

# White, black, green, blue, black: slot 4 repeats slot 1.
printf 'JASC-PAL\r\n0100\r\n5\r\n255 255 255\r\n0 0 0\r\n0 255 0\r\n0 0 255\r\n0 0 0\r\n' >"$dir/n.pal"
# The same but for green, 9 levels less of it.
printf 'JASC-PAL\r\n0100\r\n5\r\n255 255 255\r\n0 0 0\r\n0 180 0\r\n0 0 255\r\n0 0 0\r\n' >"$dir/s.pal"

shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }
caption='n.pal - Korvena palette'
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }

"$exe" "$dir/n.pal" "$dir/s.pal" &
KORVENA_PID=$!
KORVENA_WID=$(wait_for_window '^QXV Korvena$')
pal=$(wait_for_window '^n\.pal - Korvena palette$')
[ -n "$pal" ] || fail "no palette window for n.pal"
wait_for_window '^s\.pal - Korvena palette$' >/dev/null
sleep 0.5
xdotool windowactivate --sync "$pal" 2>/dev/null || true
read -r x y _ _ < <(window_geometry)
read -r gx gy < <(find_slot 0,248,0) || true
[ "$gx" != none ] || fail "no green slot on the screen"

# The fields: their names and values as a screen reader reads them, the current slot's.
xdotool mousemove "$gx" "$gy" click 1
sleep 0.4
[ "$(swatch)" = 0,248,0 ] || fail "the click did not link the green slot"
fields=$(controls "$caption")
for want in 'text|Word|992' 'spin button|Red level|0' 'spin button|Green level|31' \
  'spin button|Blue level|0' 'text|Screen color|#00F800'; do
  grep -qxF "$want" <<<"$fields" || fail "the fields read: $fields (no '$want')"
done

# Alt+O into the word, a word typed, Enter: the slot is red, and so is the main window.
key alt+o
xdotool type --delay 50 '$001F'
key Return
[ "$(screen_pixel "$gx" "$gy")" = 248,0,0 ] || fail "after the word the slot shows $(screen_pixel "$gx" "$gy")"
[ "$(swatch_after_change 0,248,0)" = 248,0,0 ] || fail "the main window shows $(swatch), not the slot"
said 'Slot 2 (row 0, index 2): 31, levels 31, 0, 0, linked'
shot editor-word
# The level's arrow key colors the slot at once.
key alt+g
key Up
[ "$(screen_pixel "$gx" "$gy")" = 248,8,0 ] || fail "after Up on green the slot shows $(screen_pixel "$gx" "$gy")"
# The screen color: 255 and 248 are both 31; the file keeps what was typed.
key alt+n
xdotool type --delay 50 '#00FF00'
key Return
[ "$(screen_pixel "$gx" "$gy")" = 0,248,0 ] || fail "after #00FF00 the slot shows $(screen_pixel "$gx" "$gy")"
# Escape gives the slots the focus, where Ctrl+S saves.
key Escape
grep -qx 'Slot 2 (row 0, index 2): 992, levels 0, 31, 0, linked \[focused\]' \
  <<<"$(/usr/bin/python3 "$here/slots.py" "$atspi_dir")" || fail "Escape did not give the slots the focus"
key ctrl+s
cmp -s "$dir/n.pal" <(printf 'JASC-PAL\r\n0100\r\n5\r\n255 255 255\r\n0 0 0\r\n0 255 0\r\n0 0 255\r\n0 0 0\r\n') ||
  fail "the saved file: $(od -c "$dir/n.pal" | head)"
# Nothing changed on the way back: the typed 255 is the file's. Now 248 typed, 248 kept.
key alt+n
xdotool type --delay 50 '#F80000'
key Return Escape ctrl+s
cmp -s "$dir/n.pal" <(printf 'JASC-PAL\r\n0100\r\n5\r\n255 255 255\r\n0 0 0\r\n248 0 0\r\n0 0 255\r\n0 0 0\r\n') ||
  fail "after #F80000 the saved file: $(od -c "$dir/n.pal" | head)"
key ctrl+z
[ "$(screen_pixel "$gx" "$gy")" = 0,248,0 ] || fail "Ctrl+Z did not bring green back"

# Adjust: the dialog's controls by name; Invert previews on the slots; Cancel puts them back.
# Slots 2 and 3, green and blue, give the cells' step: black text may be anywhere, and slot 0's
# checks start it elsewhere.
read -r ux _ < <(find_slot 0,0,248)
cell=$((ux - gx))
bx=$((gx - cell)) by=$gy sx=$((gx - 2 * cell)) sy=$gy
key ctrl+a ctrl+u
adjust=$(wait_for_window '^Adjust slots 0-4$')
[ -n "$adjust" ] || fail "no Adjust dialog"
# Where the slots can be seen beside it.
xdotool windowmove --sync "$adjust" 0 450 2>/dev/null || true
dialog=$(controls 'Adjust slots 0-4')
for want in 'slider|Hue, degrees|0' 'spin button|Hue, degrees|0' 'spin button|Saturation, percent|0' \
  'spin button|Brightness, percent|0' 'spin button|Red shift, levels|0' 'spin button|Green shift, levels|0' \
  'spin button|Blue shift, levels|0' 'check box|Grey (each level the luminance)|unchecked' \
  'check box|Invert (each level 31 less itself)|unchecked' 'check box|Include slot 0 of each row|unchecked'; do
  grep -qxF "$want" <<<"$dialog" || fail "the Adjust dialog reads: $dialog (no '$want')"
done
xdotool windowactivate --sync "$adjust" 2>/dev/null || true
key alt+i
sleep 0.3
shot adjust-preview
[ "$(screen_pixel "$bx" "$by")" = 248,248,248 ] || fail "the preview left black slot 1 $(screen_pixel "$bx" "$by")"
[ "$(screen_pixel "$gx" "$gy")" = 248,0,248 ] || fail "the preview left green slot 2 $(screen_pixel "$gx" "$gy")"
key Escape
[ "$(screen_pixel "$bx" "$by")" = 0,0,0 ] || fail "Cancel left slot 1 $(screen_pixel "$bx" "$by")"
# Again, a red shift typed: Enter is OK, one step, and what changed is said.
key ctrl+u
adjust=$(wait_for_window '^Adjust slots 0-4$')
xdotool windowmove --sync "$adjust" 0 450 2>/dev/null || true
xdotool windowactivate --sync "$adjust" 2>/dev/null || true
key alt+r
xdotool type --delay 50 '5'
key Return
sleep 0.3
[ "$(screen_pixel "$bx" "$by")" = 40,0,0 ] || fail "a red shift of 5 left slot 1 $(screen_pixel "$bx" "$by")"
said 'Adjusted slots 0-4: 4 of them changed'
key ctrl+z
[ "$(screen_pixel "$bx" "$by")" = 0,0,0 ] || fail "Ctrl+Z left slot 1 $(screen_pixel "$bx" "$by")"

# Sort by luminance from the menu's keys: black, black, blue, green ascending; Shift on the item
# turns it. Slot 0 sorts with them, as the selection holds it.
row() { for i in 0 1 2 3 4; do screen_pixel $((sx + i * cell)) "$sy"; done | paste -sd' '; }
key ctrl+a alt+e s l
[ "$(row)" = '0,0,0 0,0,0 0,0,248 0,248,0 248,248,248' ] || fail "sorted by luminance: $(row)"
said 'Sorted slots 0-4 by luminance, ascending'
key alt+e s shift+l
[ "$(row)" = '248,248,248 0,248,0 0,0,248 0,0,0 0,0,0' ] || fail "sorted by luminance with Shift: $(row)"
key ctrl+z ctrl+z
[ "$(row)" = '248,248,248 0,0,0 0,248,0 0,0,248 0,0,0' ] || fail "two undos left: $(row)"

# Select > Duplicates marks slot 4; Merge duplicates removes it.
key alt+s d
said '1 duplicate: slot 4'
shot duplicates
# The mark: its corner's white edge inside the frames of slot 4, the current slot, black; the
# frames themselves, white lines among them, are left out of the crop.
read -r px py _ _ < <(palette_area)
mark=$(import -window root -crop "$((cell - 9))x$((cell - 9))+$((sx + 4 * cell - 8))+$((sy - 8))" -depth 8 ppm:- |
  python3 "$here/shot.py" find 255,255,255)
[ "$mark" != none ] || fail "no mark on slot 4"
key alt+e m
said 'Merged 1 duplicates; 4 slots'
[ "$(find_slot 248,248,248)" != none ] || fail "the slots are gone"
key ctrl+z

# Window > Compare with lists s.pal; its one differing slot is marked and counted.
key alt+w c Down Return
status=$(controls "$caption" | grep '^status|' || true)
grep -qxF 'status|1 slot differs from s.pal, by up to 9 levels' <<<"$status" ||
  fail "the status reads: $status"
shot compare
echo "palette tools test passed"
