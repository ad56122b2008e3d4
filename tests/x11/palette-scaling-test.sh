#!/usr/bin/env bash
# palette-scaling-test.sh KORVENA CLOSE_WINDOW SCALE...: at each QT_SCALE_FACTOR=SCALE the palette
# window of 64 slots fits the screen, and a click on any device pixel of a slot, its color or its
# frame, links that very slot: the pointer, moved by XTest along a row across sixteen slots and
# down a column across three, clicks every such pixel, and each time the main window's swatch
# takes the color the screen showed in the middle of that slot (the window's own pixels between
# slots are passed over: they show no slot); a click on a slot of the first row comes between, so
# that each click must change the swatch. The window is put where its origin falls inside a
# scaled pixel.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
shift 2
source "$here/lib.sh"
dir=$(mktemp -d)
trap 'kill "${KORVENA_PID:-}" 2>/dev/null || true; rm -rf "$SHOT" "$dir"' EXIT
# 64 words, each its own color, none the grey the window's background reads as.
python3 - "$dir/p.bin" <<'PY'
import struct, sys
words = [(k * 4111 + 1234) % 32768 for k in range(64)]
assert len(set(words)) == 64
open(sys.argv[1], "wb").write(b"".join(struct.pack("<H", w) for w in words))
PY
first_of() { # WORD: "X Y" of the first screen pixel of the slot holding WORD, in the palette window
  local r g b px py pw ph at
  r=$(($1 & 31)) g=$(($1 >> 5 & 31)) b=$(($1 >> 10 & 31))
  read -r px py pw ph < <(xwininfo -id "$pal" | awk '/Absolute upper-left X/ {x=$NF}
    /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
  at=$(import -window root -crop "${pw}x${ph}+${px}+${py}" -depth 8 ppm:- |
    python3 "$here/shot.py" find $((r * 8)),$((g * 8)),$((b * 8)) 2)
  [ "$at" != none ] || fail "scale $scale: no slot shows word $1"
  read -r ax ay <<<"$at"
  echo $((px + ax)) $((py + ay))
}
word() { echo $((($1 * 4111 + 1234) % 32768)); }

for scale in "$@"; do
  QT_SCALE_FACTOR=$scale "$exe" "$dir/p.bin" &
  KORVENA_PID=$!
  KORVENA_WID=$(wait_for_window '^QXV Korvena$')
  pal=$(wait_for_window '^p\.bin - Korvena palette$')
  [ -n "$pal" ] || fail "scale $scale: no palette window"
  sleep 0.7
  # Where no scale divides its place: Qt then knows the window's origin only rounded.
  xdotool windowmove --sync "$pal" 1301 333 2>/dev/null || true
  sleep 0.5
  read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
  read -r pw ph < <(xwininfo -id "$pal" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
  [ "$pw" -le "$sw" ] && [ "$ph" -le "$sh" ] || fail "scale $scale: the window is ${pw}x$ph on ${sw}x$sh"
  read -r x y _ _ < <(window_geometry)
  sx=$((x + $(awk -v s="$scale" 'BEGIN { printf "%d", int(60 * s) + 1 }')))
  sy=$((y + $(awk -v s="$scale" 'BEGIN { printf "%d", int(14 * s) + 1 }')))
  read -r x17 y17 < <(first_of "$(word 17)")
  read -r _ y32 < <(first_of "$(word 32)")
  read -r _ y48 < <(first_of "$(word 48)")
  read -r x0 y0 < <(first_of "$(word 5)")
  cell=$((y48 - y32))
  # A slot fills its cell but for the window's line of pixels before it; its color starts inside
  # its frame, a dark and a light line as thick.
  line=$(awk -v s="$scale" 'BEGIN { l = int(s + 0.5); print l < 1 ? 1 : l }')
  left=$((x17 - 3 * line - cell)) top=$((y17 - 3 * line))
  # Every device pixel of the cells of slots 16 to 31 across their middle, and of slots 17, 33
  # and 49 down theirs: one of the window's pixels is clicked as it is, to be passed over; one of
  # a slot, its frame's too, must pick the color the slot's middle shows.
  checked=$( { awk -v l="$left" -v t="$top" -v c="$cell" -v w="$line" 'BEGIN {
                 y = t + int(c / 2)
                 for (x = l; x < l + 16 * c; x++)
                   if ((x - l) % c < w) print x, y
                   else print x, y, l + int((x - l) / c) * c + w + int((c - w) / 2), y }'
               awk -v l="$((left + cell))" -v t="$top" -v c="$cell" -v w="$line" 'BEGIN {
                 x = l + int(c / 2)
                 for (y = t; y < t + 3 * c; y++)
                   if ((y - t) % c < w) print x, y
                   else print x, y, x, t + int((y - t) / c) * c + w + int((c - w) / 2) }'; } |
    "$KORVENA_TOOLS/pointer-sweep" "$sx" "$sy" click 232,232,232 $((x0 + cell / 2)) $((y0 + cell / 2))) ||
    fail "scale $scale"
  kill "$KORVENA_PID"
  wait "$KORVENA_PID" 2>/dev/null || true
  KORVENA_PID=
  echo "palette scaling test passed at $scale: $checked device pixels clicked, cells of $cell"
done
