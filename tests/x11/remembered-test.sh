#!/usr/bin/env bash
# remembered-test.sh KORVENA CLOSE_WINDOW: what the palette windows remember from one run to the
# next, as their users make it under openbox with real X input, read through AT-SPI. The main
# window alone writes no settings. View > Rows of 4, Slot size > Large and Screen > GBA chosen
# from the keyboard, and a file opened with File > Open, are in the settings file once the program
# ends; the next run's palette window (Ctrl+L) lists the files newest first under File > Open
# recent, opens the first by its key, and shows it in rows of 4 of large slots, judged from the
# screen, on the GBA's screen. A file gone since brings a box and leaves the list. A relative
# XDG_CONFIG_HOME is ignored for HOME/.config, as the base directory rules ask.
set -euo pipefail
here=$(dirname "$0")
# Absolute: one run starts in a working folder of its own.
exe=$(realpath "$1") close=$2
source "$here/lib.sh"
dir=$(mktemp -d)
trap 'kill "${KORVENA_PID:-}" "${WM_PID:-}" 2>/dev/null || true; rm -rf "$SHOT" "$dir"' EXIT
start_wm openbox
conf=$XDG_CONFIG_HOME/korvena/korvena.ini

# colors FILE: a JASC palette of 16 slots, slot i's levels (i, 0, 31 - i): each slot's color its
# own, none of them on another slot's row or column by chance.
colors() {
  /usr/bin/python3 - >"$1" <<'PY'
print("JASC-PAL\r\n0100\r\n16\r")
for i in range(16):
    print("%d 0 %d\r" % (i * 8, (31 - i) * 8))
PY
}
for name in a b; do colors "$dir/$name.pal"; done
caption() { xdotool getwindowname "$pal"; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.4; }
# recent: the items of File > Open recent as a screen reader reads them, a line each, the menu
# closed again.
recent() {
  xdotool windowactivate --sync "$pal" 2>/dev/null || true
  key alt+f r
  /usr/bin/python3 "$here/menu_items.py" "$here/../atspi" Clear
  key Escape Escape
}
# at_caption REGEX: waits for $pal's caption to match.
at_caption() {
  for _ in $(seq 50); do [[ "$(caption)" =~ $1 ]] && return 0; sleep 0.1; done
  fail "the palette window is captioned '$(caption)', not $1"
}

# The main window alone keeps nothing: not a file, not a folder.
start_korvena "$exe"
close_korvena "$close"
[ -z "$(ls -A "$XDG_CONFIG_HOME")" ] || fail "the main window alone left $(ls -A "$XDG_CONFIG_HOME")"

# The first run: the View choices from the keyboard, b.pal typed into File > Open's dialog.
start_with_palette "$exe" "$dir/a.pal" '^a\.pal - Korvena palette$'
key alt+v 4
key alt+v z l
read -r sx sy < <(find_slot 8,0,240)
[ "$sx" != none ] || fail "slot 1 is not on the screen"
key alt+v s g
# Slot 1 as the GBA's screen shows it, which the next run is to show again.
gba=$(screen_pixel "$sx" "$sy")
[ "$gba" != 8,0,240 ] || fail "View > Screen > GBA left slot 1 as the monitor shows it"
open_in_dialog "$dir/b.pal"
at_caption '^b\.pal - Korvena palette$'
close_korvena "$close"
[ -f "$conf" ] || fail "no settings file $conf after the first run"
for line in "rowsOf=4" "slotSize=large" "screen=gba" "files=$dir/b.pal, $dir/a.pal"; do
  grep -qxF "$line" "$conf" || { cat "$conf" >&2; fail "the settings file lacks the line '$line'"; }
done

# The next run: a palette window of the main window's Ctrl+L, its File > Open recent.
start_korvena "$exe"
xdotool windowactivate --sync "$KORVENA_WID" 2>/dev/null || true
key ctrl+l
pal=$(wait_for_window '^Untitled palette - Korvena palette$')
[ -n "$pal" ] || fail "Ctrl+L opened no palette window"
sleep 0.5
expected="1 b.pal ($dir)
2 a.pal ($dir)
Clear"
got=$(recent)
[ "$got" = "$expected" ] || fail "File > Open recent lists '$got', expected '$expected'"
xdotool windowactivate --sync "$pal" 2>/dev/null || true
key alt+f r 1
at_caption '^b\.pal - Korvena palette$'
sleep 0.5
[ "$(find_slot "$gba")" != none ] && [ "$(find_slot 8,0,240)" = none ] ||
  fail "the next run does not show slot 1 as the GBA's screen does ($gba)"
# Back to the monitor's colors, which find_slot knows: slot 5 right under slot 1, the slots 40
# pixels apart.
key alt+v s m
read -r x1 y1 < <(find_slot 8,0,240)
read -r x2 y2 < <(find_slot 16,0,232)
read -r x5 y5 < <(find_slot 40,0,208)
[ "$x1" != none ] && [ "$x2" != none ] && [ "$x5" != none ] || fail "slots 1, 2 and 5 are not all on the screen"
[ $((x2 - x1)) -eq 40 ] && [ "$y2" -eq "$y1" ] ||
  fail "slots 1 and 2 are at ($x1, $y1) and ($x2, $y2): not large slots side by side"
[ "$x5" -eq "$x1" ] && [ $((y5 - y1)) -eq 40 ] ||
  fail "slot 5 is at ($x5, $y5), slot 1 at ($x1, $y1): not rows of 4 large slots"

# a.pal gone: its item brings a box, the window keeps b.pal, and the list is without it.
rm "$dir/a.pal"
xdotool windowactivate --sync "$pal" 2>/dev/null || true
key alt+f r 2
said=$(box_says)
[[ "$said" == "'a.pal' is no longer there"* ]] || fail "File > Open recent of a file gone said: $said"
close_box
at_caption '^b\.pal - Korvena palette$'
expected="1 b.pal ($dir)
Clear"
got=$(recent)
[ "$got" = "$expected" ] || fail "after a.pal went, File > Open recent lists '$got'"
close_korvena "$close"
grep -qxF "files=$dir/b.pal" "$conf" || { cat "$conf" >&2; fail "a.pal is still in the settings file"; }

# A relative XDG_CONFIG_HOME: the settings go to HOME/.config, not under the working folder.
mkdir -p "$dir/home" "$dir/work"
(cd "$dir/work" && HOME=$dir/home XDG_CONFIG_HOME=relative exec "$exe" "$dir/b.pal") &
KORVENA_PID=$!
KORVENA_WID=$(wait_for_window '^QXV Korvena$')
pal=$(wait_for_window '^b\.pal - Korvena palette$')
[ -n "$KORVENA_WID" ] && [ -n "$pal" ] || fail "korvena did not start with a relative XDG_CONFIG_HOME"
sleep 0.5
close_korvena "$close"
grep -qxF "files=$dir/b.pal" "$dir/home/.config/korvena/korvena.ini" 2>/dev/null ||
  fail "a relative XDG_CONFIG_HOME wrote no HOME/.config/korvena/korvena.ini"
[ -z "$(ls -A "$dir/work")" ] || fail "a relative XDG_CONFIG_HOME wrote into the working folder"
echo "remembered test passed"
