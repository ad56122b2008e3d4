# Weston's X11 backend inside the test's Xvfb, for the tests of the program on Wayland. Source it
# after ../x11/lib.sh.
# start_weston WIDTH HEIGHT SCALE: starts Weston with its output of that size and scale, on a
# private runtime directory (XDG_RUNTIME_DIR) and socket (WESTON_SOCKET), and sets wx wy ww wh to
# its window on the X screen. stop_weston ends it and removes the directory. park rests the
# pointer outside Weston's window, where Weston draws no cursor, for a reading of the screen.
start_weston() {
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  chmod 700 "$XDG_RUNTIME_DIR"
  WESTON_SOCKET=korvena-$$
  weston --backend=x11-backend.so --use-pixman --socket="$WESTON_SOCKET" --idle-time=0 \
    --width="$1" --height="$2" --scale="$3" >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 200); do
    [ -S "$XDG_RUNTIME_DIR/$WESTON_SOCKET" ] && break
    sleep 0.05
  done
  [ -S "$XDG_RUNTIME_DIR/$WESTON_SOCKET" ] ||
    { cat "$XDG_RUNTIME_DIR/weston.log"; fail "weston did not start"; }
  local window=
  for _ in $(seq 100); do
    window=$(xdotool search --class '^Weston Compositor$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "weston's window did not appear"
  read -r wx wy ww wh < <(KORVENA_WID=$window window_geometry)
}

stop_weston() {
  [ -n "${weston_pid:-}" ] && { kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; }
  [ -n "${WESTON_SOCKET:-}" ] && rm -rf "$XDG_RUNTIME_DIR"
  return 0
}

park() { xdotool mousemove $((wx + ww + 20)) $((wy + wh / 2)); }

# korvena_in_weston: waits for the window at scale 1 inside Weston (by its red label) and sets
# cx cy to where its client area starts on the X screen.
korvena_in_weston() {
  local found=none lx ly
  for _ in $(seq 50); do
    sleep 0.2
    found=$(import -window root -crop "${ww}x$wh+$wx+$wy" -depth 8 ppm:- |
      /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../x11/shot.py" find 255,0,0 42)
    [ "$found" != none ] && break
  done
  [ "$found" != none ] || fail "the window did not appear in weston"
  read -r lx ly <<<"$found"
  cx=$((wx + lx - 80)) cy=$((wy + ly - 40))
}
