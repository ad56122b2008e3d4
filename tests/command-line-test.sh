#!/usr/bin/env bash
# command-line-test.sh KORVENA: the real executable's command line, run with no display at all,
# as a packaged Linux tool is: usage and version on standard output with exit 0, every option it
# does not take refused in one line on standard error that names it and points to --help, exit 2.
# Options that choose the display reach it: the line said when no display opens names that one.
set -uo pipefail
exe=$1
failures=0
out=$(mktemp) err=$(mktemp) runtime=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$runtime"' EXIT

# check EXPECTED_STATUS STDOUT_REGEX STDERR_REGEX ARGS...: an empty regex wants nothing there.
check() {
  local want=$1 outWanted=$2 errWanted=$3 status
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE= XDG_RUNTIME_DIR="$runtime" timeout 10 "$exe" "$@" \
    >"$out" 2>"$err"
  status=$?
  local problem=
  [ "$status" -eq "$want" ] || problem="exit $status, not $want"
  if [ -z "$outWanted" ]; then [ -s "$out" ] && problem+=" stdout not empty";
  else grep -Eq "$outWanted" "$out" || problem+=" stdout lacks /$outWanted/"; fi
  if [ -z "$errWanted" ]; then [ -s "$err" ] && problem+=" stderr not empty";
  else
    grep -Eq "$errWanted" "$err" || problem+=" stderr lacks /$errWanted/"
    [ "$(wc -l <"$err")" -eq 1 ] || problem+=" stderr is not one line"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL: korvena $*:$problem"
    sed 's/^/  stdout: /' "$out"; sed 's/^/  stderr: /' "$err"
    failures=$((failures + 1))
  fi
}

see='; see .korvena --help.$'
check 0 '^Usage: korvena \[OPTION\]' '' --help
check 0 '^Usage: korvena' '' -h
check 0 '^korvena [0-9]+\.[0-9]+\.[0-9]+$' '' --version
check 0 '^Usage: korvena' '' --help --no-such-option
check 2 '' "^korvena: unknown option '-style'$see" -style fusion
check 2 '' "^korvena: unknown option '-reverse'$see" -reverse
check 2 '' "^korvena: unknown option '--geometry=10x10'$see" --geometry=10x10
check 2 '' "^korvena: unknown option '-v'$see" -v
check 2 '' "^korvena: unexpected argument 'palette.pal'$see" palette.pal
check 2 '' "^korvena: unexpected argument '-'$see" -
check 2 '' "^korvena: unexpected argument '--help'$see" -- --help
check 2 '' "^korvena: a value is missing after '-display'$see" -display
check 2 '' "^korvena: unknown option '-style'$see" -style fusion --help
check 1 '' '^korvena: no display could be opened: tried the X display ":4242"$' -display :4242
check 1 '' '^korvena: no display could be opened: tried the X display ":4243"$' --display=:4243
check 1 '' '^korvena: no display could be opened: tried the Wayland display "wayland-0"$' \
  --platform=xcb -display :1 -platform wayland
[ "$failures" -eq 0 ] || exit 1
echo "command line test passed"
