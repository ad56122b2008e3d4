#!/usr/bin/env bash
# palette-fit-test.sh KORVENA CLOSE_WINDOW: a palette window fits its slots anew whenever their
# rows change, as its users change them under openbox with real X input, judged from the slots'
# size on the screen: File > Open of a 224-color file into a 16-slot window, a paste that grows
# the palette, Ctrl+K to fewer slots; View > Slot size small, medium and large from the keyboard.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"
dir=$(mktemp -d)
trap 'kill "${KORVENA_PID:-}" "${WM_PID:-}" ${CLIP_PID:-} 2>/dev/null || true; rm -rf "$SHOT" "$dir"' EXIT
start_wm openbox

# colors N: a JASC palette of N colors, slot i's levels (i % 32, i / 32 * 4, 31 - i % 32): each
# slot's color its own.
colors() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
n = int(sys.argv[1])
print("JASC-PAL\r\n0100\r\n%d\r" % n)
for i in range(n):
    print("%d %d %d\r" % (i % 32 * 8, i // 32 * 32, (31 - i % 32) * 8))
PY
}
colors 16 >"$dir/small.pal"
colors 224 >"$dir/big.pal"

# cell: the side of a slot on the screen, from slots 1 and 2 (slot 0 is drawn over checks).
cell() {
  local x1 x2
  read -r x1 _ < <(find_slot 8,0,240)
  read -r x2 _ < <(find_slot 16,0,232)
  [ "$x1" != none ] && [ "$x2" != none ] || fail "slots 1 and 2 are not on the screen"
  echo $((x2 - x1))
}
# shown R,G,B: whether a slot of that color is on the screen.
shown() { [ "$(find_slot "$1")" != none ]; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.4; }

start_with_palette "$exe" "$dir/small.pal" '^small\.pal - Korvena palette$'
[ "$(cell)" -ge 24 ] || fail "16 slots open with $(cell)-pixel slots"

# File > Open of 224 colors: all 14 rows, at the size they had.
open_in_dialog "$dir/big.pal"
pal=$(wait_for_window '^big\.pal - Korvena palette$')
[ -n "$pal" ] || fail "File > Open did not open big.pal"
sleep 0.5
[ "$(cell)" -ge 24 ] || fail "after File > Open of 224 colors the slots are $(cell) pixels"
shown 248,192,0 || fail "slot 223 is not on the screen after File > Open"

# Ctrl+K to 32 slots: two rows, the window no taller than they need.
read -r _ _ _ tall < <(palette_area)
key ctrl+k
xdotool key ctrl+a
xdotool type --delay 20 32
key Return
read -r _ _ _ short < <(palette_area)
[ "$short" -lt $((tall - 200)) ] || fail "32 slots left the window $short pixels tall (it was $tall)"
[ "$(cell)" -ge 24 ] || fail "after 32 slots the slots are $(cell) pixels"

# A paste of 64 colors past the last slot grows the palette to 96: the window grows with it.
colors 64 | tail -n 64 >"$dir/more.txt"
xclip -selection clipboard -i -loops 1 "$dir/more.txt" &
CLIP_PID=$!
sleep 0.3
read -r slot31x slot31y < <(find_slot 248,0,0)
xdotool mousemove "$slot31x" "$slot31y" click 1
sleep 0.2
key End ctrl+v
sleep 0.5
read -r _ _ _ grown < <(palette_area)
[ "$grown" -gt $((short + 2 * 20)) ] || fail "a paste to 96 slots left the window $grown pixels tall"
[ "$(cell)" -ge 24 ] || fail "after the paste the slots are $(cell) pixels"

# View > Slot size: large, small, medium, each the window's new fit.
for size in l:40 s:16 m:26; do
  key alt+v z "${size%%:*}"
  sleep 0.3
  got=$(cell)
  [ "$got" -eq "${size#*:}" ] || fail "slot size ${size%%:*} gives $got-pixel slots, not ${size#*:}"
done
# The palette is unsaved: closing would ask, which other tests see to.
kill "$KORVENA_PID"
echo "palette fit test passed"
