#!/usr/bin/env bash
# transfer-test.sh KORVENA CLOSE_WINDOW [pick|no-pick]: colors in and out of the real window through the X
# server, as another program meets them: the clipboard read and written with xclip, the swatch's
# menu opened by a right click and by the Menu key, Ctrl+C and Ctrl+V, drag and drop with another
# Qt program (dnd-peer), and the pick from the screen over the root window painted a known color;
# with no-pick, a build without the X11 pieces, that the pick's keys leave the pointer alone.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2 pick=${3:-pick}
source "$here/lib.sh"
peer_out=$(mktemp)
trap 'rm -f "$SHOT" "$peer_out"; pkill -f "dnd-peer" 2>/dev/null || true' EXIT

start_korvena "$exe"
read -r x y _ _ < <(window_geometry)
rest() { xdotool mousemove $((x + 160)) $((y + 250)); }
rest
clip_in() { printf '%s' "$1" | xclip -selection clipboard -i; }
clip_out() { xclip -selection clipboard -o 2>/dev/null || true; }
# The clipboard once it differs from what it was, or after a second.
clip_after() { after_change "$1" 100 clip_out; }
expect_swatch() { # COLOR WHAT
  local now
  now=$(swatch)
  [ "$now" = "$1" ] || now=$(swatch_after_change "$now")
  [ "$now" = "$1" ] || fail "$2: the swatch shows $now, expected $1"
}

# Ctrl+V of each form, with the focus on the red scroll bar (not a text field).
while IFS=: read -r text color; do
  clip_in "$text"
  xdotool key ctrl+v
  expect_swatch "$color" "Ctrl+V of '$text'"
done <<'FORMS'
$7C00:0,0,248
992:0,248,0
0x001F:248,0,0
#C86432:200,96,48
#F80:248,136,0
rgb(255, 248, 7):248,248,0
FORMS
# Now (31, 31, 0), with Hex on since "0x001F".

# Each copy item of the menu a right click on the swatch opens, chosen with the keyboard.
items=('$03FF' '1023' '0x03FF' '31, 31, 0' '#F8F800' 'FF 03')
for i in "${!items[@]}"; do
  clip_in "before"
  xdotool mousemove $((x + 30)) $((y + 20)) click 3
  sleep 0.3
  xdotool key --repeat $((i + 1)) Down key Return
  got=$(clip_after before)
  [ "$got" = "${items[i]}" ] || fail "menu item $((i + 1)) copied '$got', expected '${items[i]}'"
done
rest
# The Menu key opens it too; Ctrl+C copies the word as shown.
clip_in "before"
xdotool key Menu
sleep 0.3
xdotool key Down Return
[ "$(clip_after before)" = '$03FF' ] || fail "the Menu key's menu did not copy the word"
clip_in "before"
xdotool key ctrl+c
[ "$(clip_after before)" = '$03FF' ] || fail "Ctrl+C did not copy the word"

# With the menu open, the keys it shows act as its items do, and close it.
clip_in "before"
xdotool key Menu
sleep 0.3
xdotool key ctrl+c
[ "$(clip_after before)" = '$03FF' ] || fail "Ctrl+C in the open menu did not copy the word"
clip_in '#C86432'
xdotool key Menu
sleep 0.3
shown() { xdotool search --onlyvisible --pid "$KORVENA_PID" 2>/dev/null | wc -l; }
with_menu=$(shown)
xdotool key ctrl+v
expect_swatch 200,96,48 "Ctrl+V in the open menu"
[ "$(shown)" -lt "$with_menu" ] || fail "the menu stayed open after Ctrl+V ($with_menu windows)"
clip_in '$03FF'
xdotool key ctrl+v
expect_swatch 248,248,0 "back to (31, 31, 0) after the menu's keys"

# A paste that is no color brings the box.
clip_in "junk"
xdotool key ctrl+v
box=$(wait_for_window '^Error$')
[ -n "$box" ] || fail "a junk paste brought no box"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 0.3
rest

# A right click in the field still freezes the pick, and a second one frees it.
xdotool mousemove $((x + 60)) $((y + 200))
held=$(swatch_after_change 248,248,0)
xdotool click 3 mousemove $((x + 100)) $((y + 300))
sleep 0.3
[ "$(swatch)" = "$held" ] || fail "a right click in the field did not freeze the pick"
xdotool click 3 mousemove $((x + 101)) $((y + 301))
[ "$(swatch_after_change "$held")" != "$held" ] || fail "a second right click did not free the pick"
clip_in '$03FF'
rest
xdotool key ctrl+v
expect_swatch 248,248,0 "back to (31, 31, 0)"

# A drag from the swatch onto another program's window carries the word and the color.
"$KORVENA_TOOLS/dnd-peer" target >"$peer_out" &
peer=$!
[ -n "$(wait_for_window '^Drop target$')" ] || fail "the drop target did not appear"
sleep 0.3
xdotool mousemove $((x + 30)) $((y + 20)) mousedown 1
for step in 5 10 20 40 80 160 240 300; do
  xdotool mousemove $((x + 30 - step)) $((y + 20 - step / 10))
  sleep 0.05
done
xdotool mousemove 85 60
sleep 0.2
xdotool mousemove 86 60
sleep 0.2
xdotool mouseup 1
timeout 5 tail -s 0.05 --pid="$peer" -f /dev/null || fail "the drop target got no drop"
grep -qx 'text: $03FF' "$peer_out" && grep -qx 'color: #f8f800' "$peer_out" ||
  fail "the drop carried: $(cat "$peer_out")"

# Text dropped on the window sets the color.
"$KORVENA_TOOLS/dnd-peer" source '#C86432' &
peer=$!
[ -n "$(wait_for_window '^Drag source$')" ] || fail "the drag source did not appear"
sleep 0.3
xdotool mousemove 85 60 mousedown 1
for px in 100 140 200 260 320 400 $((x + 150)); do
  xdotool mousemove "$px" $((y + 200))
  sleep 0.05
done
xdotool mousemove $((x + 151)) $((y + 200))
sleep 0.2
xdotool mouseup 1
timeout 5 tail -s 0.05 --pid="$peer" -f /dev/null || fail "the drag did not end"
expect_swatch 200,96,48 "a drop of '#C86432'"

xsetroot -solid '#3060A0'
if [ "$pick" = no-pick ]; then
  # Nothing is grabbed, nothing is read: the pointer over the root changes nothing, and the
  # window's keys still work.
  xdotool key ctrl+shift+p
  sleep 0.3
  xdotool mousemove 40 500
  sleep 0.3
  expect_swatch 200,96,48 "Ctrl+Shift+P where no pick is offered"
  rest
  clip_in '$7FFF'
  xdotool key ctrl+v
  expect_swatch 248,248,248 "Ctrl+V after Ctrl+Shift+P where no pick is offered"
  close_korvena "$close"
  echo "transfer test passed (no screen pick in this build)"
  exit 0
fi

# The pick from the screen, over the root window painted a known color: a click takes it,
# Escape puts the color from before back.
pick_round() { # END_KEY_OR_CLICK EXPECTED_AFTER
  xdotool mousemove $((x + 30)) $((y + 20)) click 3
  sleep 0.3
  xdotool key --repeat 8 Down key Return
  sleep 0.3
  xdotool mousemove 40 500
  expect_swatch 48,96,160 "the pick over the root window"
  if [ "$1" = click ]; then xdotool click 1; else xdotool key "$1"; fi
  sleep 0.3
  rest
  sleep 0.3
  expect_swatch "$2" "after the pick ended with $1"
}
pick_round click 48,96,160
clip_in '$7FFF'
xdotool key ctrl+v
expect_swatch 248,248,248 "Ctrl+V of \$7FFF"
pick_round Escape 248,248,248
close_korvena "$close"
echo "transfer test passed"
