#!/usr/bin/env bash
# fonts-test.sh KORVENA CLOSE_WINDOW: on a machine without the recommended face (a fontconfig of
# DejaVu only), the real window's channel labels show their captions whole: the text's ink keeps
# clear of both edges of each label.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"
export FONTCONFIG_FILE
FONTCONFIG_FILE=$(realpath "$here/../fonts/without-liberation.conf")

start_korvena "$exe"
read -r x y _ _ < <(window_geometry)
for top in 40 64 88; do
  groups=$(import -window root -crop "42x16+$((x + 80))+$((y + top))" -depth 8 ppm:- |
    /usr/bin/python3 "$here/shot.py" ink-groups 1)
  [ -n "$groups" ] || fail "the label at row $top shows no text"
  first=$(head -n1 <<<"$groups" | cut -d' ' -f1)
  last=$(tail -n1 <<<"$groups" | cut -d' ' -f2)
  [ "$first" -ge 1 ] && [ "$last" -le 40 ] ||
    fail "the label at row $top is clipped: ink from column $first to $last of 0-41"
done
close_korvena "$close"
echo "fonts test passed"
