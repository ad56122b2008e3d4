#!/usr/bin/env bash
# pixels-follow-test.sh KORVENA CLOSE_WINDOW: a sprite's palette reordered as its users do it,
# under openbox with real X input, judged from the screen and the saved file. Select > Unused
# marks the slots no pixel shows; Sort by word asks whether the pixels follow, and with "Pixels
# follow" clicked the picture on the screen stays as it was, Ctrl+S writes the pixel data anew
# (every pixel the color it had, tRNS's transparency with its color, every other chunk as it was)
# and Ctrl+Z brings the first order back; Sort by use answered "Keep indices" from the keyboard
# recolors the picture; a used slot deleted with Enter (the pixels follow) gives its pixels the
# nearest color left.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"
dir=$(mktemp -d)
trap 'kill "${KORVENA_PID:-}" "${WM_PID:-}" 2>/dev/null || true; rm -rf "$SHOT" "$dir"' EXIT
start_wm openbox
atspi_dir="$here/../atspi"

# 32 x 24, 4-bit: bands of columns of indices 0, 1, 2, 3, 4, 5, 7; index 6 no pixel uses, nor 8
# to 15 (black). Index 2 is transparent by tRNS.
/usr/bin/python3 - "$dir" <<'PY'
import sys
from PIL import Image

levels = [(0, 0, 0), (31, 0, 0), (0, 31, 0), (5, 10, 31), (16, 16, 16), (31, 31, 0), (0, 31, 31),
          (31, 0, 31)]
bands = [(0, 4, 0), (4, 12, 1), (12, 16, 2), (16, 20, 3), (20, 24, 4), (24, 28, 5), (28, 32, 7)]
image = Image.new("P", (32, 24))
image.putpalette([v * 255 // 31 for l in levels for v in l])
for y in range(24):
    for start, end, index in bands:
        for x in range(start, end):
            image.putpixel((x, y), index)
image.save(sys.argv[1] + "/sprite.png", bits=4, transparency=bytes([255, 255, 0]))
PY
cp "$dir/sprite.png" "$dir/sprite.original"

caption='sprite.png - Korvena palette'
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
view() { /usr/bin/python3 "$here/picture_view.py" "$atspi_dir" sprite.png "$1"; }
# picture: the picture as it is on the screen, as a PPM on standard output.
picture() {
  local px py pw ph
  read -r px py pw ph < <(view extents)
  import -window root -crop "${pw}x${ph}+${px}+${py}" -depth 8 ppm:-
}
# grid_slot R,G,B: the middle of the slot of that color, looked for left of the picture alone.
grid_slot() {
  local wx wy ww wh px at sx sy
  read -r wx wy ww wh < <(palette_area)
  read -r px _ _ _ < <(view extents)
  at=$(import -window root -crop "$((px - wx))x${wh}+${wx}+${wy}" -depth 8 ppm:- |
    python3 "$here/shot.py" find "$1" 6)
  [ "$at" != none ] || fail "no slot of $1 on the screen"
  read -r sx sy <<<"$at"
  echo $((wx + sx + 10)) $((wy + sy + 10))
}
# answer BUTTON: the question about the pixels, its button clicked; prints what it says.
answer() {
  local bx by bw bh text
  read -r bx by bw bh text < <(/usr/bin/python3 "$here/question.py" "$atspi_dir" "$1")
  xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
  sleep 0.3
  echo "$text"
}
saved() { # the caption without the mark of unsaved changes, after Ctrl+S
  for _ in $(seq 50); do [ "$(xdotool getwindowname "$pal")" = "$caption" ] && return 0; sleep 0.1; done
  fail "after Ctrl+S the caption is '$(xdotool getwindowname "$pal")'"
}
# looks CHANGED [INDEX R,G,B,A]: the saved sprite against the original, decoded by Pillow: every
# pixel the color and alpha it had (but those of INDEX, which must be R,G,B,A); the chunks but
# PLTE, tRNS and IDAT byte for byte in their order, IDAT written anew only where CHANGED is 1.
looks() {
  /usr/bin/python3 - "$dir/sprite.original" "$dir/sprite.png" "$@" <<'PY'
import struct, sys
from PIL import Image

original, saved, changed = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
index, color = (int(sys.argv[4]), tuple(int(v) for v in sys.argv[5].split(","))) if len(sys.argv) > 4 else (None, None)

def chunks(path):
    data, at, found = open(path, "rb").read(), 8, []
    while at < len(data):
        (size,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8].decode("latin-1")
        found.append((kind, data[at:at + 12 + size]))
        at += 12 + size
        if kind == "IEND":
            break
    return found

def kept(found):
    return [(k, b if k not in ("PLTE", "tRNS", "IDAT") else k) for k, b in found]

a, b = chunks(original), chunks(saved)
dedup = lambda xs: [x for i, x in enumerate(xs) if i == 0 or x != xs[i - 1]]
if dedup(kept(a)) != dedup(kept(b)):
    sys.exit(f"chunks: {[k for k, _ in a]} became {[k for k, _ in b]}")
idat = lambda found: b"".join(body for k, body in found if k == "IDAT")
if (idat(a) != idat(b)) != changed:
    sys.exit("the pixel data was " + ("not " if changed else "") + "written anew")
first, now = Image.open(original), Image.open(saved)
indices = list(first.getdata())
was, are = list(first.convert("RGBA").getdata()), list(now.convert("RGBA").getdata())
for i, (w, n) in enumerate(zip(was, are)):
    want = color if indices[i] == index else w
    if n != want:
        sys.exit(f"pixel {i % 32},{i // 32} (index {indices[i]}) was {w}, is {n}, not {want}")
print("ok")
PY
}

"$exe" "$dir/sprite.png" &
KORVENA_PID=$!
KORVENA_WID=$(wait_for_window '^QXV Korvena$')
# The half-transparent slot is told once as the sprite opens.
read -r _ _ _ _ text < <(/usr/bin/python3 "$here/question.py" "$atspi_dir" OK)
[[ "$text" == *"slot 2: an alpha value"* ]] || fail "opening the sprite said: $text"
key Return
pal=$(wait_for_window '^sprite\.png - Korvena palette$')
[ -n "$pal" ] || fail "no palette window for the sprite"
sleep 0.5
xdotool windowactivate --sync "$pal" 2>/dev/null || true

# Select > Unused: slot 6 and the black ones past the colors.
key alt+s u
said '9 unused slots: slots 6, 8, 9, 10, 11, 12, 13, 14, 15'
grep -qxF 'status|9 unused slots: slots 6, 8, 9, 10, 11, 12, 13, 14, 15' <<<"$(controls "$caption")" ||
  fail "the status does not count the unused slots: $(controls "$caption" | grep status)"

# The picture marks the current slot's pixels: with unused slot 6 current there are none, with
# slots 1 to 7 selected slot 7's. The pointer is kept off the slots, which it would mark.
select_slots() {
  xdotool mousemove "$rx" "$ry" click 1
  sleep 0.2
  xdotool keydown shift mousemove "$mx" "$my" click 1 keyup shift mousemove 5 5
  sleep 0.3
}
read -r rx ry < <(grid_slot 248,0,0)
read -r mx my < <(grid_slot 248,0,248)
read -r cx cy < <(grid_slot 0,248,248)
xdotool mousemove "$cx" "$cy" click 1 mousemove 5 5
sleep 0.3
picture >"$dir/before.ppm"
select_slots
picture >"$dir/before7.ppm"

# Slots 1 to 7 sorted by word: the question, then the picture as it was, slot 7 now cyan.
key alt+e s w
text=$(answer 'Pixels follow')
[[ "$text" == *"Should the pixels follow their colors?"* ]] || fail "the question said: $text"
said 'Sorted slots 1-7 by word, ascending'
# Yellow (slot 5) now comes before grey.
read -r yx _ < <(grid_slot 248,248,0)
read -r gx _ < <(grid_slot 128,128,128)
[ "$yx" -lt "$gx" ] || fail "yellow is not before grey after the sort"
picture >"$dir/sorted.ppm"
cmp -s "$dir/before.ppm" "$dir/sorted.ppm" || fail "the picture changed as its pixels followed"
key ctrl+s
saved
verdict=$(looks 1) || fail "saved with the pixels following: $verdict"
# Undone, the order and the pixels go back; the picture on the screen is still the same.
key ctrl+z
read -r yx _ < <(grid_slot 248,248,0)
read -r gx _ < <(grid_slot 128,128,128)
[ "$yx" -gt "$gx" ] || fail "Ctrl+Z did not put grey back before yellow"
picture >"$dir/undone.ppm"
cmp -s "$dir/before7.ppm" "$dir/undone.ppm" || fail "the picture changed as the sort was undone"

# Sort by use, the pixels keeping their indices by Alt+K: the picture shows the new colors.
select_slots
key alt+e s u
/usr/bin/python3 "$here/question.py" "$atspi_dir" 'Keep indices' >/dev/null
key alt+k
said 'Sorted slots 1-7 by use, ascending'
picture >"$dir/kept.ppm"
! cmp -s "$dir/before7.ppm" "$dir/kept.ppm" || fail "the picture stayed as it was with its indices kept"
key ctrl+z
picture >"$dir/undone.ppm"
cmp -s "$dir/before7.ppm" "$dir/undone.ppm" || fail "Ctrl+Z did not bring the picture back"

# Slot 3 deleted, Enter on the question: its pixels take grey, the nearest color left.
read -r bx by < <(grid_slot 40,80,248)
xdotool mousemove "$bx" "$by" click 1
sleep 0.2
key Delete
/usr/bin/python3 "$here/question.py" "$atspi_dir" 'Pixels follow' >/dev/null
key Return
said 'Deleted slot 3; 15 slots'
# On the screen too: slot 3's band of columns grey, the red band beside it as it was.
read -r px py _ _ < <(view extents)
[ "$(screen_pixel $((px + 18 * 4)) $((py + 40)))" = 128,128,128 ] ||
  fail "slot 3's pixels show $(screen_pixel $((px + 18 * 4)) $((py + 40))) after the delete"
[ "$(screen_pixel $((px + 6 * 4)) $((py + 40)))" = 248,0,0 ] ||
  fail "the red pixels show $(screen_pixel $((px + 6 * 4)) $((py + 40))) after the delete"
key ctrl+s
saved
verdict=$(looks 1 3 131,131,131,255) || fail "saved after the delete: $verdict"
close_korvena "$close"
echo "pixels follow test passed"
