#!/usr/bin/env bash
# window-test.sh KORVENA CLOSE_WINDOW: the real program in a real X server shows its window at its
# place and size, black with a white swatch, with the window class its desktop entry names, and a
# close request ends it with exit code 0; its paints reach the server in the requests.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"

start_korvena "$exe"
read -r x y w h < <(window_geometry)
[ "$w $h" = "178 401" ] || fail "client area is ${w}x$h, expected 178x401"
[ "$x $y" = "353 108" ] || fail "window is at ($x, $y), expected (353, 108)"
[ "$(xdotool getwindowname "$KORVENA_WID")" = "QXV Korvena" ] || fail "caption"
# Docks match the window to its desktop entry by the class the entry names.
class=$(xprop -id "$KORVENA_WID" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$here/../../packaging/org.korvena.Korvena.desktop")
[ -n "$class" ] && [ "$class" = "$entry_class" ] ||
  fail "window class '$class' is not the desktop entry's StartupWMClass '$entry_class'"

screen_shot "$SHOT"
expect_pixel "$SHOT" $((x + 40)) $((y + 20)) 255,255,255 "the swatch"
expect_pixel "$SHOT" $((x + 150)) $((y + 200)) 0,0,0 "the background"
expect_pixel "$SHOT" $((x + 100)) $((y + 120)) 0,0,0 "the background"
expect_pixel "$SHOT" $((x + 118)) $((y + 54)) 255,0,0 "the red label"

# Paints go to the server in the requests, not through a shared-memory segment; a user's
# QT_XCB_NO_MITSHM=0 brings the segment back, and the window still shows. A segment is what the
# connection and the server share: one the server made (memfd "xorg") or a System V one, mapped
# shared and writable in the program. (Its RssShmem would also count libraries where the root
# file system is tmpfs.)
segments() { grep -cE ' rw-s .*(/memfd:xorg|/SYSV[0-9a-f]+)' "/proc/$KORVENA_PID/maps" || true; }
[ "$(segments)" = 0 ] || fail "the window's paints use $(segments) shared-memory segments"
close_korvena "$close"
QT_XCB_NO_MITSHM=0 start_korvena "$exe"
[ "$(segments)" -gt 0 ] || fail "with QT_XCB_NO_MITSHM=0 the paints use no shared-memory segment"
screen_shot "$SHOT"
expect_pixel "$SHOT" $((x + 40)) $((y + 20)) 255,255,255 "the swatch, painted through shared memory"
close_korvena "$close"
echo "window test passed"
