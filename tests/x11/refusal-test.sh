#!/usr/bin/env bash
# refusal-test.sh KORVENA: where the program cannot run, it says so in one line and exits with a
# non-zero code of its own, never by a signal: an 8-bit screen, no display (DISPLAY unset, empty,
# or naming no server; a Wayland display that is not there), and QT_SCALE_FACTOR values that are
# not a scale from 0.5 to 8.
set -euo pipefail
here=$(dirname "$0")
exe=$(realpath "$1")
# A runtime directory of its own, as a desktop session gives, so that Qt has no reason of its
# own to speak.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
out=$(mktemp)
trap 'rm -rf "$XDG_RUNTIME_DIR" "$out"' EXIT
failures=0

# refused WHAT EXPECTED_TEXT COMMAND...: COMMAND ends on its own with a code from 1 to 125 and
# writes exactly one line, which contains EXPECTED_TEXT.
refused() {
  local what=$1 expected=$2 code=0
  shift 2
  timeout 20 "$@" >"$out" 2>&1 || code=$?
  local lines
  lines=$(wc -l <"$out")
  if [ "$code" -eq 0 ] || [ "$code" -eq 124 ] || [ "$code" -ge 126 ]; then
    echo "FAIL: $what: exit code $code (124: still running; 128 and up: a signal)" >&2
  elif [ "$lines" -ne 1 ] || ! grep -qF -- "$expected" "$out"; then
    echo "FAIL: $what: expected one line with '$expected', got:" >&2
    cat "$out" >&2
  else
    echo "ok: $what: $(cat "$out")"
    return 0
  fi
  failures=$((failures + 1))
}

refused "8-bit screen" "8-bit" "$here/with-xvfb" -s 1024x768x8 "$exe"
refused "DISPLAY unset" "DISPLAY is not set" env -u DISPLAY -u WAYLAND_DISPLAY \
  -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM "$exe"
refused "DISPLAY empty" "DISPLAY is empty" env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE \
  -u QT_QPA_PLATFORM DISPLAY= "$exe"
# A display number no server listens on: its socket is not there.
for n in $(seq 4000 4100); do [ -e "/tmp/.X11-unix/X$n" ] || break; done
refused "DISPLAY naming no server" "\":$n\"" env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE \
  -u QT_QPA_PLATFORM DISPLAY=":$n" "$exe"
refused "no Wayland compositor" "Wayland display \"korvena-none\"" env QT_QPA_PLATFORM=wayland \
  WAYLAND_DISPLAY=korvena-none "$exe"
for scale in 0 -1 nan inf 1e9 100 0.4 8.5 abc 1,5; do
  refused "QT_SCALE_FACTOR=$scale" "QT_SCALE_FACTOR=$scale is not a scale from 0.5 to 8" \
    "$here/with-xvfb" env QT_SCALE_FACTOR="$scale" "$exe"
done
[ "$failures" -eq 0 ] || exit 1
echo "refusal test passed"
