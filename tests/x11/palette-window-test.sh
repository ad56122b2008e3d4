#!/usr/bin/env bash
# palette-window-test.sh KORVENA CLOSE_WINDOW peers|no-peers: the palette window as its users meet it, under
# openbox, with real X input, judged from the screen and from what AT-SPI reads. Files given on
# the command line open beside the main window, one that cannot be read named in a box; a click
# on a slot links it; the main window's arrows change it, one undo step a click; Ctrl+Z undoes
# one; Ctrl+S saves only the edited line; the slots are read out with their words and levels and
# the focus follows the arrow keys; a dragged slot moves, the dragged swatch colors a slot, as
# does another program's drop (with peers, the build's own X11 pieces: read without waiting on
# its source, a silent one refused with its box);
# closing with unsaved changes asks, Cancel keeps the window, Discard lets the program end; the
# saved file reads back in a new start.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2 peers=$3
source "$here/lib.sh"
dir=$(mktemp -d)
trap 'kill "${KORVENA_PID:-}" "${WM_PID:-}" 2>/dev/null || true; rm -rf "$SHOT" "$dir"' EXIT
start_wm openbox
atspi_dir="$here/../atspi"

printf 'JASC-PAL\r\n0100\r\n4\r\n255 255 255\r\n0 0 0\r\n0 255 0\r\n0 0 255\r\n' >"$dir/t.pal"
cp "$dir/t.pal" "$dir/original"

# The main window's up arrow of the red level, clicked once.
red_up() { xdotool mousemove $((x + 166)) $((y + 37)) click 1; sleep 0.3; }
caption() { xdotool getwindowname "$pal"; }
answer() { # BUTTON: clicks that button of the question box; prints what the box said
  local bx by bw bh said
  read -r bx by bw bh said < <(/usr/bin/python3 "$here/question.py" "$atspi_dir" "$1")
  xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
  echo "$said"
}

# A file that cannot be read is named on standard error and in a box; the others still open.
"$exe" "$dir/missing.pal" "$dir/t.pal" 2>"$dir/stderr" &
KORVENA_PID=$!
KORVENA_WID=$(wait_for_window '^QXV Korvena$')
[ -n "$KORVENA_WID" ] || fail "no main window"
pal=$(wait_for_window '^t\.pal - Korvena palette$')
[ -n "$pal" ] || fail "no palette window for t.pal"
said=$(box_says)
[ "$said" = "'$dir/missing.pal' cannot be read: No such file or directory." ] || fail "the box said: $said"
grep -qx "korvena: '$dir/missing.pal' cannot be read: No such file or directory." "$dir/stderr" ||
  fail "standard error said: $(cat "$dir/stderr")"
close_box
sleep 0.5
read -r x y _ _ < <(window_geometry)

# A click on the green slot links it: the main window shows its color.
read -r gx gy < <(find_slot 0,248,0) || fail "no green slot on the screen"
xdotool mousemove "$gx" "$gy" click 1
[ "$(swatch_after_change "$(swatch)")" = 0,248,0 ] || fail "the main window did not take the slot's color"

# Three clicks on the main window's red arrow: the slot follows, and the caption marks it.
red_up; red_up; red_up
[ "$(screen_pixel "$gx" "$gy")" = 24,248,0 ] || fail "the slot shows $(screen_pixel "$gx" "$gy"), not 24,248,0"
[[ "$(caption)" == 't.pal* - Korvena palette' ]] || fail "the caption is '$(caption)'"

# Ctrl+Z in the palette window undoes one click; Ctrl+S saves.
xdotool windowactivate --sync "$pal" 2>/dev/null || true
xdotool key ctrl+z
sleep 0.3
[ "$(screen_pixel "$gx" "$gy")" = 16,248,0 ] || fail "after one undo the slot shows $(screen_pixel "$gx" "$gy")"
[ "$(swatch)" = 16,248,0 ] || fail "after the undo the main window shows $(swatch)"
xdotool key ctrl+s
sleep 0.5
sed 's/^0 255 0\r$/16 255 0\r/' "$dir/original" >"$dir/expected"
cmp -s "$dir/t.pal" "$dir/expected" || fail "the saved file is not the original with one line changed: $(od -c "$dir/t.pal" | head -5)"
[[ "$(caption)" == 't.pal - Korvena palette' ]] || fail "after saving the caption is '$(caption)'"

# What a screen reader reads: the status bar's whole line, as the screen shows it; each slot's
# index, word and levels; the focus follows the keys.
status=$(/usr/bin/python3 "$here/status_line.py" "$atspi_dir" 't.pal - Korvena palette')
[ "$status" = $'Slot 2 (row 0, index 2): 994, levels 2, 31, 0, linked\nSlot' ] ||
  fail "the status line reads: $status"
read_slots() { /usr/bin/python3 "$here/slots.py" "$atspi_dir"; }
slots=$(read_slots)
grep -qx 'Slot 2 (row 0, index 2): 994, levels 2, 31, 0, linked \[focused\]' <<<"$slots" ||
  fail "the slots read: $slots"
xdotool windowactivate --sync "$pal" 2>/dev/null || true
xdotool key Right
sleep 0.3
grep -qx 'Slot 3 (row 0, index 3): 31744, levels 0, 0, 31 \[focused\]' <<<"$(read_slots)" ||
  fail "after Right the slots read: $(read_slots)"

# A slot dragged onto a later one moves there; the swatch dragged onto a slot gives it the color.
# Each slot is read a little above where the pointer left it, clear of the cursor and inside the
# frames that mark the current and the linked slot.
read -r bx by < <(find_slot 0,0,248) || fail "no blue slot on the screen"
cell=$((bx - gx))
drag() { # FROM_X FROM_Y TO_X TO_Y
  xdotool mousemove "$1" "$2" mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.4
}
drag $((gx - 2 * cell)) "$gy" "$bx" "$by"
[ "$(screen_pixel "$bx" $((by - cell / 5)))" = 248,248,248 ] ||
  fail "slot 0 dragged onto slot 3 did not move there: it shows $(screen_pixel "$bx" $((by - cell / 5)))"
[ "$(screen_pixel $((gx - 2 * cell)) $((gy - cell / 5)))" = 0,0,0 ] || fail "slot 1 did not move up"
xdotool key ctrl+z
sleep 0.3
[ "$(screen_pixel $((gx - 2 * cell)) $((gy - cell / 5)))" = 248,248,248 ] || fail "Ctrl+Z did not undo the move"
drag $((x + 30)) $((y + 20)) $((gx - cell)) "$gy"
[ "$(screen_pixel $((gx - cell)) $((gy - cell / 5)))" = "$(swatch)" ] ||
  fail "the swatch dropped on slot 1 left it $(screen_pixel $((gx - cell)) $((gy - cell / 5))), not $(swatch)"

# Another program's drop on a slot is read without waiting on it: a good one colors the slot and
# is told it was taken; a silent one is refused after a second, with its box.
"$KORVENA_TOOLS/drag-source" good "$pal" $((gx + cell)) "$gy" '$001F' >"$dir/drop.log"
grep -q 'finished accepted=1' "$dir/drop.log" || fail "a good drop on a slot: $(cat "$dir/drop.log")"
sleep 0.3
[ "$(screen_pixel $((gx + cell)) $((gy - cell / 5)))" = 248,0,0 ] ||
  fail "a drop of \$001F left slot 3 $(screen_pixel $((gx + cell)) $((gy - cell / 5)))"
if [ "$peers" = peers ]; then
  "$KORVENA_TOOLS/drag-source" silent "$pal" $((gx + cell)) "$gy" >"$dir/drop.log" &
  said=$(box_says)
  [ "$said" = "The dragged data did not arrive." ] || fail "a silent drop's box said: $said"
  wait $!
  grep -q 'finished accepted=0' "$dir/drop.log" || fail "a silent drop was not refused: $(cat "$dir/drop.log")"
  close_box
  # A paste from a clipboard owner that never answers: Escape gives it up, no box, no slot changed.
  "$KORVENA_TOOLS/clip-owner" silent x >"$dir/clip.log" &
  owner=$!
  for _ in $(seq 100); do [ -s "$dir/clip.log" ] && break; sleep 0.05; done
  before=$(screen_pixel "$gx" "$gy")
  xdotool windowactivate --sync "$pal" 2>/dev/null || true
  xdotool key ctrl+v
  sleep 0.2
  xdotool key Escape
  [ "$(box_says 2)" = none ] || fail "a paste given up with Escape brought a box"
  kill "$owner" 2>/dev/null || true
  wait "$owner" 2>/dev/null || true
  [ "$(screen_pixel "$gx" "$gy")" = "$before" ] || fail "a paste given up changed slot 2"
  [ -n "$(read_slots | grep -F 'Slot 2 (row 0, index 2)')" ] || fail "the slots are gone"
fi

# Unsaved changes: closing the palette window asks; Cancel keeps it.
[[ "$(caption)" == 't.pal* - Korvena palette' ]] || fail "the edit is not marked: '$(caption)'"
"$close" "$pal"
said=$(answer Cancel)
[[ "$said" == *"Save the changes to 't.pal' before closing it?"* ]] || fail "the question said: $said"
sleep 0.3
xwininfo -id "$pal" | grep -q IsViewable || fail "Cancel did not keep the palette window"

# Closing the main window asks for the palette too; Discard ends the program, file untouched.
"$close" "$KORVENA_WID"
said=$(answer Discard)
[[ "$said" == *"'t.pal'"* ]] || fail "the main window's close asked: $said"
timeout 5 tail -s 0.05 --pid="$KORVENA_PID" -f /dev/null || fail "still running after Discard"
code=0
wait "$KORVENA_PID" || code=$?
KORVENA_PID=
[ "$code" -eq 0 ] || fail "exit code $code after Discard"
cmp -s "$dir/t.pal" "$dir/expected" || fail "Discard changed the file"

# A new start reads back what was saved.
"$exe" "$dir/t.pal" &
KORVENA_PID=$!
pal=$(wait_for_window '^t\.pal - Korvena palette$')
[ -n "$pal" ] || fail "the saved file did not open"
sleep 0.5
[ "$(find_slot 16,248,0)" != none ] || fail "the saved slot is not on the screen after a new start"
echo "palette window test passed"
