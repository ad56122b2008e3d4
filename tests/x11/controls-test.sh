#!/usr/bin/env bash
# controls-test.sh KORVENA CLOSE_WINDOW: the level controls and "Hex" as a user meets them through
# the X server, with xdotool, judged by what the screen shows: a thumb dragged a pixel at a time
# passes every level both ways; a left or a middle click in a trough steps one level; a click
# anywhere in the "Hex" rectangle toggles it; the focused scroll bar is marked; the word entry
# shows all five characters of a word.
set -euo pipefail
here=$(dirname "$0")
exe=$1 close=$2
source "$here/lib.sh"

start_korvena "$exe"
read -r x y _ _ < <(window_geometry)
# Between actions the pointer rests on the black beside the field, where it hovers over no
# control and picks nothing, and where the keyboard follows it (no window manager runs).
rest() { xdotool mousemove $((x + 160)) $((y + 250)); }
rest
# A level of the channel the swatch shows: its byte is the level times 8.
level_of() { # R,G,B CHANNEL(1-3)
  echo $(($(cut -d, -f"$2" <<<"$1") / 8))
}

# Red's bar has the focus: Right and Left make the swatch black, every level 0.
xdotool key Right Left
[ "$(swatch_after_change 255,255,255)" = 0,0,0 ] || fail "the arrow keys did not move red"

bar_top=(40 64 88)
bar_picture() { import -window root -crop 65x13+$((x + 8))+$((y + bar_top[$1])) rgb:- | md5sum; }
for channel in 1 2 3; do
  row=$((y + bar_top[channel - 1] + 6))
  # The thumb: the first dark column after the left arrow, at level 0.
  thumb=
  for bx in $(seq 16 40); do
    lum=$(screen_pixel $((x + bx)) "$row" | cut -d, -f1)
    if [ "$lum" -lt 140 ]; then thumb=$bx; break; fi
  done
  [ -n "$thumb" ] || fail "bar $channel: no thumb found"
  # The thumb reads against its trough.
  inside=$(screen_pixel $((x + thumb + 2)) "$row" | cut -d, -f1)
  trough=$(screen_pixel $((x + 50)) "$row" | cut -d, -f1)
  [ $((trough - inside)) -ge 40 ] || fail "bar $channel: thumb $inside against trough $trough"

  # Drag it a pixel at a time to the right end and back, noting each level the swatch shows.
  start=$((x + thumb + 2))
  xdotool mousemove "$start" "$row" mousedown 1
  now=$(swatch)
  out=($(level_of "$now" "$channel"))
  for step in $(seq 1 33); do
    xdotool mousemove $((start + step)) "$row"
    now=$(swatch_after_change "$now")
    l=$(level_of "$now" "$channel")
    [ "$l" = "${out[-1]}" ] || out+=("$l")
  done
  back=("${out[-1]}")
  for step in $(seq 32 -1 0); do
    xdotool mousemove $((start + step)) "$row"
    now=$(swatch_after_change "$now")
    l=$(level_of "$now" "$channel")
    [ "$l" = "${back[-1]}" ] || back+=("$l")
  done
  xdotool mouseup 1
  # A change of level repaints only where the thumb was and is: what the screen shows must be
  # what a full repaint draws, which xrefresh brings by covering and exposing the whole screen.
  sleep 0.2
  shown=$(bar_picture $((channel - 1)))
  xrefresh
  sleep 0.3
  [ "$(bar_picture $((channel - 1)))" = "$shown" ] || fail "bar $channel shows a stale thumb after the drag"
  [ "${out[*]}" = "$(seq -s ' ' 0 31)" ] || fail "bar $channel, dragged right, showed: ${out[*]}"
  [ "${back[*]}" = "$(seq -s ' ' 31 -1 0)" ] || fail "bar $channel, dragged back, showed: ${back[*]}"

  # Clicks in the trough, right of the thumb and then left of it, step one level each.
  now=$(swatch)
  for click in "50 1 1" "50 2 2" "$thumb 2 1" "$thumb 1 0"; do
    read -r cx button want <<<"$click"
    xdotool mousemove $((x + cx)) "$row" click "$button"
    now=$(swatch_after_change "$now")
    [ "$(level_of "$now" "$channel")" = "$want" ] ||
      fail "bar $channel: button $button at $cx gave level $(level_of "$now" "$channel"), expected $want"
  done
  rest
done

# "Hex" (49 x 17 at 8, 112): a click at each of these points, the last column and the last row
# among them, toggles it; the box's picture alternates between its two states.
hex_picture() { import -window root -crop 49x17+$((x + 8))+$((y + 112)) rgb:- | md5sum; }
word_field() { import -window root -crop 33x24+$((x + 130))+$((y + 32)) rgb:- | md5sum; }
unchecked=$(hex_picture)
decimal_field=$(word_field)
state=0
for point in "1 1" "24 8" "44 4" "48 8" "48 16" "0 16"; do
  read -r px py <<<"$point"
  xdotool mousemove $((x + 8 + px)) $((y + 112 + py)) click 1
  rest
  state=$((1 - state))
  sleep 0.2
  picture=$(hex_picture)
  if [ $state = 1 ]; then
    [ "$picture" != "$unchecked" ] || fail "a click at ($px, $py) of Hex did not check it"
    [ "$(word_field)" != "$decimal_field" ] || fail "Hex checked but the red field did not change"
  else
    [ "$picture" = "$unchecked" ] || fail "a click at ($px, $py) of Hex did not uncheck it"
  fi
done

# The focus mark: each bar looks different with the focus than without it.
xdotool mousemove $((x + 140)) $((y + 44)) click 1 # the red field takes the focus
rest
sleep 0.2
unfocused=("$(bar_picture 0)" "$(bar_picture 1)" "$(bar_picture 2)")
xdotool key shift+Tab shift+Tab shift+Tab
for bar in 0 1 2; do
  sleep 0.2
  [ "$(bar_picture $bar)" != "${unfocused[bar]}" ] || fail "bar $((bar + 1)) shows no focus"
  xdotool key Tab
done

# The word entry (42 x 24 at 80, 8) shows "$7FFF" whole: five separate runs of inked columns,
# none touching the frame.
xdotool mousemove $((x + 100)) $((y + 20)) click 1
xdotool key ctrl+a
xdotool type '$7FFF'
xdotool key Tab
sleep 0.2
runs=$(import -window root -crop 42x24+$((x + 80))+$((y + 8)) -depth 8 ppm:- | /usr/bin/python3 "$here/shot.py" ink-runs)
[ "$runs" = 5 ] || fail "the word entry shows $runs characters of \$7FFF"

close_korvena "$close"
echo "controls test passed"
