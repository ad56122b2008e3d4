#!/usr/bin/env bash
# close-test.sh KORVENA CLOSE_WINDOW [STARTS]: the program answers the first close request of
# every start: 50 starts (or STARTS), one request each, each ending with exit code 0.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2 starts=${3:-50}
source "$here/lib.sh"

for i in $(seq "$starts"); do
  "$exe" &
  KORVENA_PID=$!
  KORVENA_WID=$(wait_for_window '^QXV Korvena$')
  [ -n "$KORVENA_WID" ] || fail "start $i: no window appeared"
  close_korvena "$close" || exit 1
done
echo "close test passed: $starts starts, each ended by its first close request"
