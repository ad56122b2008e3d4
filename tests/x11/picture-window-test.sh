#!/usr/bin/env bash
# picture-window-test.sh KORVENA CLOSE_WINDOW PICTURES_PY: an indexed PNG sprite as its users meet
# it in the palette window, under openbox with real X input. `korvena sprite.png` shows its
# palette; a slot linked and stepped from the main window is saved back with Ctrl+S into the
# picture, every chunk but PLTE byte for byte, PLTE changed in that one value; File > Open reads a
# grey picture, whose colors are said in a box, and its Ctrl+S asks for a palette file to save
# to instead of writing into the picture. The pictures are Pillow's (PICTURES_PY).
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2 pictures=$3
source "$here/lib.sh"
dir=$(mktemp -d)
trap 'kill "${KORVENA_PID:-}" "${WM_PID:-}" 2>/dev/null || true; rm -rf "$SHOT" "$dir"' EXIT
start_wm openbox
/usr/bin/python3 "$pictures" "$dir/made"
cp "$dir/made/indexed-4bit.png" "$dir/sprite.png"
cp "$dir/made/grey.png" "$dir/grey.png"
cp "$dir/sprite.png" "$dir/sprite.original"

caption() { xdotool getwindowname "$pal"; }
# chunks FILE: each chunk's type and the checksum of its bytes, a line each, and what follows IEND.
chunks() {
  /usr/bin/python3 - "$1" <<'PY'
import hashlib, struct, sys
data = open(sys.argv[1], "rb").read()
at = 8
while at < len(data):
    (size,) = struct.unpack(">I", data[at:at + 4])
    kind = data[at + 4:at + 8].decode("latin-1")
    print(kind, hashlib.sha256(data[at:at + 12 + size]).hexdigest())
    at += 12 + size
    if kind == "IEND":
        break
print("after", hashlib.sha256(data[at:]).hexdigest())
PY
}
plte() { # FILE: the PLTE's values, space-separated
  /usr/bin/python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = 8
while at < len(data):
    (size,) = struct.unpack(">I", data[at:at + 4])
    if data[at + 4:at + 8] == b"PLTE":
        print(" ".join(str(b) for b in data[at + 8:at + 8 + size]))
        break
    at += 12 + size
PY
}

"$exe" "$dir/sprite.png" &
KORVENA_PID=$!
KORVENA_WID=$(wait_for_window '^QXV Korvena$')
[ -n "$KORVENA_WID" ] || fail "no main window"
pal=$(wait_for_window '^sprite\.png - Korvena palette$')
[ -n "$pal" ] || fail "no palette window for sprite.png"
[ "$(box_says 1)" = none ] || fail "a sprite of opaque colors brought a box"
sleep 0.5
read -r x y _ _ < <(window_geometry)

# Slot 1 of the sprite holds levels 7, 18, 14: a click links it, and the red arrow steps it.
read -r sx sy < <(find_slot 56,144,112) || true
[ -n "${sy:-}" ] || fail "slot 1's color 56,144,112 is not on the screen"
xdotool mousemove "$sx" "$sy" click 1
[ "$(swatch_after_change "$(swatch)")" = 56,144,112 ] || fail "the main window did not take slot 1's color"
xdotool mousemove $((x + 166)) $((y + 37)) click 1
[ "$(after_change 56,144,112 50 screen_pixel "$sx" "$sy")" = 64,144,112 ] ||
  fail "after the red arrow slot 1 shows $(screen_pixel "$sx" "$sy")"
[[ "$(caption)" == 'sprite.png* - Korvena palette' ]] || fail "the caption is '$(caption)'"

xdotool windowactivate --sync "$pal" 2>/dev/null || true
xdotool key ctrl+s
for _ in $(seq 50); do [[ "$(caption)" == 'sprite.png - Korvena palette' ]] && break; sleep 0.1; done
[[ "$(caption)" == 'sprite.png - Korvena palette' ]] || fail "after Ctrl+S the caption is '$(caption)'"
# Every chunk but PLTE as it was, and in PLTE only slot 1's red: level 8 on the scaled grid.
diff <(chunks "$dir/sprite.original" | grep -v '^PLTE ') <(chunks "$dir/sprite.png" | grep -v '^PLTE ') ||
  fail "the save changed chunks other than PLTE"
read -ra before < <(plte "$dir/sprite.original")
read -ra after < <(plte "$dir/sprite.png")
expected=("${before[@]}")
expected[3]=$((8 * 255 / 31))
[ "${after[*]}" = "${expected[*]}" ] || fail "the saved PLTE is '${after[*]}', expected '${expected[*]}'"

# File > Open of a grey picture, typed into the dialog's name field as a user does.
xdotool windowactivate --sync "$pal" 2>/dev/null || true
open_in_dialog "$dir/grey.png"
# The box that tells what was read: the OK button clicked, as a user does.
read -r bx by bw bh said < <(/usr/bin/python3 "$here/question.py" "$here/../atspi" OK)
[[ "$said" == *"grey PNG picture without a palette of its own"* ]] || fail "opening grey.png said: $said"
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
for _ in $(seq 50); do [[ "$(caption)" == 'grey.png - Korvena palette' ]] && break; sleep 0.1; done
[[ "$(caption)" == 'grey.png - Korvena palette' ]] || fail "after File > Open the caption is '$(caption)'"
cp "$dir/grey.png" "$dir/grey.original"
xdotool windowactivate --sync "$pal" 2>/dev/null || true
xdotool key ctrl+s
[ -n "$(wait_for_window '^Save palette$')" ] || fail "Ctrl+S of a grey picture did not ask for a palette file"
xdotool key Escape
cmp -s "$dir/grey.png" "$dir/grey.original" || fail "Ctrl+S wrote into the grey picture"
close_korvena "$close"
echo "picture window test passed"
