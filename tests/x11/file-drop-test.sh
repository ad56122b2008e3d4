#!/usr/bin/env bash
# file-drop-test.sh KORVENA CLOSE_WINDOW: files dropped from another program as a file manager
# drops them (XDND, text/uri-list offered before their text), under openbox, through a second X
# client of the test's own: on the main window a palette and a sprite open in palette windows of
# their own, as `korvena FILE` opens them; on a palette window, beside the slots or on one, a file
# whose name needs escapes opens too and no slot takes anything; a file that is gone is named in
# a box. Each drop is read as its list of files and its source told it was taken.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"
dir=$(mktemp -d)
trap 'kill "${KORVENA_PID:-}" "${WM_PID:-}" 2>/dev/null || true; rm -rf "$SHOT" "$dir"' EXIT
start_wm openbox

printf 'JASC-PAL\r\n0100\r\n2\r\n0 248 0\r\n248 0 0\r\n' >"$dir/a.pal"
printf 'JASC-PAL\r\n0100\r\n2\r\n0 0 248\r\n248 248 0\r\n' >"$dir/my file%.pal"
/usr/bin/python3 - "$dir/sprite.png" <<'PY'
import sys
from PIL import Image

image = Image.new("P", (4, 2))
image.putpalette([0, 0, 0, 255, 0, 0, 0, 255, 0])
image.putdata([0, 1, 1, 2, 2, 2, 1, 2])
image.save(sys.argv[1], bits=2)
PY
log=$dir/drop.log
# drop WINDOW X Y URIS: the drop, its source's log in $log.
drop() {
  "$KORVENA_TOOLS/drag-source" files "$1" "$2" "$3" "$4" >"$log"
  grep -q 'asked for uris' "$log" || fail "the drop's list of files was not read: $(cat "$log")"
  grep -q 'finished accepted=1' "$log" || fail "the drop was not taken: $(cat "$log")"
}

start_korvena "$exe"
read -r x y _ _ < <(window_geometry)
drop "$KORVENA_WID" $((x + 80)) $((y + 300)) "$(printf 'file://%s\r\nfile://%s\r\n' "$dir/a.pal" "$dir/sprite.png")"
pal=$(wait_for_window '^a\.pal - Korvena palette$')
[ -n "$pal" ] || fail "a palette dropped on the main window opened no window"
[ -n "$(wait_for_window '^sprite\.png - Korvena palette$')" ] ||
  fail "a sprite dropped on the main window opened no window"
[ "$(box_says 1)" = none ] || fail "the drop brought a box: $(box_says 1)"
sleep 0.5

# On the palette window's status line, a name of a space and a percent sign, escaped.
read -r px py pw ph < <(palette_area)
drop "$pal" $((px + pw / 2)) $((py + ph - 6)) "file://$dir/my%20file%25.pal"
[ -n "$(wait_for_window '^my file%\.pal - Korvena palette$')" ] || fail "'my file%.pal' did not open"

# On a slot: the file opens in a window of its own, the slot keeps its color.
read -r gx gy < <(find_slot 0,248,0)
[ "$gx" != none ] || fail "a.pal's green slot is not on the screen"
cp "$dir/a.pal" "$dir/b.pal"
drop "$pal" "$gx" "$gy" "file://$dir/b.pal"
[ -n "$(wait_for_window '^b\.pal - Korvena palette$')" ] || fail "b.pal dropped on a slot did not open"
xdotool windowactivate --sync "$pal" 2>/dev/null || true
sleep 0.3
[ "$(screen_pixel "$gx" "$gy")" = 0,248,0 ] || fail "the slot the file was dropped on shows $(screen_pixel "$gx" "$gy")"

# A file that is gone: its name in a box, the drop taken all the same.
drop "$KORVENA_WID" $((x + 80)) $((y + 300)) "file://$dir/gone.pal"
said=$(box_says)
[[ "$said" == *"gone.pal"* ]] || fail "the drop of a file that is gone said: $said"
close_box
close_korvena "$close"
echo "file drop test passed"
