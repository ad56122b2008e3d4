# Helpers for tests that run the real korvena in a real X server. Source it inside with-xvfb.
# SHOT is a scratch PNG, removed when the test ends; KORVENA_TOOLS is where the test's helper
# programs were built.

SHOT=$(mktemp --suffix=.png)
KORVENA_X11_TESTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
trap 'rm -f "$SHOT"' EXIT

# wait_for_window CAPTION_REGEX: prints the id of the first visible window so captioned, waiting
# up to ten seconds; prints nothing if none appears.
wait_for_window() {
  local id=
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

# start_korvena EXE: starts it, sets KORVENA_PID and KORVENA_WID once its window is mapped.
start_korvena() {
  "$1" &
  KORVENA_PID=$!
  KORVENA_WID=$(wait_for_window '^QXV Korvena$')
  [ -n "$KORVENA_WID" ] || fail "no window captioned 'QXV Korvena' appeared"
  # Give the first paint time to reach the screen.
  sleep 0.5
}

fail() {
  echo "FAIL: $*" >&2
  [ -n "${KORVENA_PID:-}" ] && kill "$KORVENA_PID" 2>/dev/null
  exit 1
}

# window_geometry: prints "X Y WIDTH HEIGHT" of the window's client area on the screen.
window_geometry() {
  xwininfo -id "$KORVENA_WID" | awk '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# screen_shot FILE: the whole screen as a PNG.
screen_shot() { import -window root "$1"; }

# pixel FILE X Y: prints the pixel as "R,G,B" (0-255).
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# screen_pixel X Y: prints the screen's pixel at (X, Y) as "R,G,B", straight from the X server.
screen_pixel() { "$KORVENA_TOOLS/screen-pixel" "$@"; }

# swatch: prints the color the swatch shows, away from its frame and its text.
swatch() { screen_pixel $((x + 60)) $((y + 14)); }

# after_change OLD POLLS COMMAND...: prints what COMMAND prints once it differs from OLD, polling
# every 10 ms at most POLLS times, or what it printed last.
after_change() {
  local old=$1 polls=$2 now
  shift 2
  for _ in $(seq "$polls"); do
    now=$("$@")
    [ "$now" != "$old" ] && break
    sleep 0.01
  done
  echo "$now"
}

# swatch_after_change OLD: the swatch's color once it differs from OLD, or after half a second.
swatch_after_change() { after_change "$1" 50 swatch; }

expect_pixel() { # FILE X Y R,G,B WHAT
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$5: pixel ($2, $3) is $got, expected $4"
}

# close_korvena CLOSE_WINDOW: asks the window to close, once, as its close box does, and checks
# that the program then ends within five seconds with exit code 0.
close_korvena() {
  local code=0
  "$1" "$KORVENA_WID" || fail "the close request could not be sent"
  timeout 5 tail -s 0.05 --pid="$KORVENA_PID" -f /dev/null || fail "still running after a close request"
  wait "$KORVENA_PID" || code=$?
  [ "$code" -eq 0 ] || fail "exit code $code after closing"
}

# start_wm openbox|xfwm4: starts that window manager, sets WM_PID, and returns once it manages
# the screen (owns its manager selection).
start_wm() {
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  case $1 in
    openbox) openbox --sm-disable >/dev/null 2>&1 & ;;
    xfwm4) dbus-run-session -- xfwm4 --compositor=off >/dev/null 2>&1 & ;;
    *) fail "unknown window manager $1" ;;
  esac
  WM_PID=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}

# box_says [SECONDS]: what korvena's error box says, read through AT-SPI (the test runs inside
# with-atspi), once it comes within SECONDS (5); "none" when no box came.
box_says() {
  /usr/bin/python3 "$KORVENA_X11_TESTS/box_says.py" "$KORVENA_X11_TESTS/../atspi" "${1:-5}"
}

# close_box: closes the error box with Enter, as its user would, and fails if it stays.
close_box() {
  local box
  box=$(wait_for_window '^Error$')
  [ -n "$box" ] || return 0
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 50); do
    xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  fail "the box did not close"
}

# ping_while SECONDS COMMAND...: runs COMMAND while the window is pinged as a window manager
# pings it, every 10 ms for SECONDS; prints "LONGEST_MS ANSWERED SENT" (see ping-window).
ping_while() {
  local seconds=$1 out pinger
  shift
  out=$(mktemp)
  "$KORVENA_TOOLS/ping-window" "$KORVENA_WID" "$seconds" >"$out" &
  pinger=$!
  sleep 0.2
  "$@" || true
  wait "$pinger"
  cat "$out"
  rm -f "$out"
}

# start_with_palette EXE FILE CAPTION_REGEX: starts EXE on FILE, sets KORVENA_PID, KORVENA_WID
# and pal (the palette window so captioned), and gives the palette window the keys.
start_with_palette() {
  "$1" "$2" &
  KORVENA_PID=$!
  KORVENA_WID=$(wait_for_window '^QXV Korvena$')
  pal=$(wait_for_window "$3")
  [ -n "$pal" ] || fail "no palette window"
  sleep 0.5
  xdotool windowactivate --sync "$pal" 2>/dev/null || true
}

# start_peer PROGRAM ARGS...: runs a peer program of the test's own with its output in the file
# $log (the test's), sets peer to its pid, and waits for its first line.
start_peer() {
  "$@" >"$log" &
  peer=$!
  for _ in $(seq 100); do
    [ -s "$log" ] && return 0
    sleep 0.05
  done
  fail "$1 did not start"
}
stop_peer() { kill "$peer" 2>/dev/null || true; wait "$peer" 2>/dev/null || true; peer=; }

# palette_area: "X Y W H" of the client area of the palette window $pal.
palette_area() {
  xwininfo -id "$pal" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
# find_slot R,G,B: "X Y" on the screen of the first slot of $pal showing that color, inside it
# clear of the rings that mark the linked and the current slot; "none" when no slot shows it.
find_slot() {
  local px py pw ph at sx sy
  read -r px py pw ph < <(palette_area)
  at=$(import -window root -crop "${pw}x${ph}+${px}+${py}" -depth 8 ppm:- |
    python3 "$KORVENA_X11_TESTS/shot.py" find "$1" 6)
  [ "$at" != none ] || { echo none; return; }
  read -r sx sy <<<"$at"
  echo $((px + sx + 10)) $((py + sy + 10))
}

# controls CAPTION: what AT-SPI reads of the fields and status of korvena's window of CAPTION
# (controls.py). said TEXT: waits for the palette window of $caption to say TEXT, the
# announcer's notification a screen reader speaks.
controls() { /usr/bin/python3 "$KORVENA_X11_TESTS/controls.py" "$KORVENA_X11_TESTS/../atspi" "$1"; }
said() {
  local got=
  for _ in $(seq 40); do
    got=$(controls "$caption" | sed -n 's/^said|//p')
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window said '$got', not '$1'"
}

# open_in_dialog PATH: Ctrl+O in the active palette window, PATH typed into the dialog's name
# field as a user types it, and Enter.
open_in_dialog() {
  local dialog
  xdotool key --clearmodifiers ctrl+o
  sleep 0.4
  dialog=$(wait_for_window '^Open palette$')
  [ -n "$dialog" ] || fail "Ctrl+O opened no dialog"
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  sleep 0.3
  xdotool type --delay 5 "$1"
  xdotool key --clearmodifiers Return
  sleep 0.4
}
