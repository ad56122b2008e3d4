#!/usr/bin/env bash
# screen-reader-test.sh KORVENA CLOSE_WINDOW: the real window as an AT-SPI client reads it, on a
# private accessibility bus (see screen_reader.py), then closed with one request.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"

start_korvena "$exe"
/usr/bin/python3 "$here/screen_reader.py" "$here/../atspi" || fail "the screen reader's checks failed"
close_korvena "$close"
