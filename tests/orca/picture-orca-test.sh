#!/usr/bin/env bash
# picture-orca-test.sh KORVENA CLOSE_WINDOW: what a blind user hears of a sprite's picture in its
# palette window through Orca (inside with-xvfb, with-atspi and with-orca): Tab from the slots
# to the picture, each pixel the arrows reach with its slot and how many pixels use it, and Enter
# linking that slot; the question a delete asks of the pixels, and the delete heard after Enter.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/../x11/lib.sh"
source "$here/lib.sh"
dir=$(mktemp -d)
trap 'kill "${KORVENA_PID:-}" 2>/dev/null || true; rm -rf "$SHOT" "$dir"' EXIT
# A 4 x 2 sprite: slot 1 in three pixels, slot 2 in four, slot 0 in the first.
/usr/bin/python3 - "$dir/s.png" <<'PY'
import sys
from PIL import Image

image = Image.new("P", (4, 2))
image.putpalette([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])
image.putdata([0, 1, 1, 2, 2, 2, 1, 2])
image.save(sys.argv[1], bits=2)
PY

mark start
start_with_palette "$exe" "$dir/s.png" '^s\.png - Korvena palette$'
hear start 'Slot 0 \(row 0, index 0\).*used by 1 pixel' "the first slot with its pixel count"
quiet

mark tab
xdotool key Tab
hear tab 'pixel 0, 0: slot 0, used by 1 pixel' "the picture taking the focus"
quiet

mark right
xdotool key Right
hear right 'pixel 1, 0: slot 1, used by 3 pixels' "the pixel after Right"
quiet

mark down
xdotool key Down
hear down 'pixel 1, 1: slot 2, used by 4 pixels' "the pixel after Down"
quiet

mark link
xdotool key Return
hear link 'Slot 2 linked to the main window' "the link"
quiet

# Back to the slots, the linked slot 2 deleted: its pixels show a color that goes, so the
# question comes, its default answer first, and after Enter what was done.
xdotool key shift+Tab
sleep 0.5
mark question
xdotool key Delete
hear question 'Should the pixels follow their colors' "the question of the pixels"
hear question 'Pixels follow' "its default button"
quiet
mark deleted
xdotool key Return
hear deleted 'Deleted slot 2; 3 slots' "the delete after Enter"
quiet 1
echo "picture orca test passed: $(grep -c ' SPOKEN: ' "$spoken") utterances"
