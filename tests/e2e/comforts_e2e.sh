#!/usr/bin/env bash
# The reading comforts as a person uses them, under a real X server: Ctrl+C
# gives the Article as RTF and as UTF-8 text (never as Latin-1), Ctrl+H hides
# the points on the page, Ctrl+Shift+C copies the letters only, Ctrl+I darkens
# the page, the bar and Choose Font, Ctrl+plus
# twice enlarges the text; after Ctrl+Q the next start shows the page the
# same way and the settings file holds the choices.
#
#   comforts_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1

source "$(dirname "$0")/x_session.sh"
screen="$(dirname "$0")/screen.py"

# The reader window's area on the screen: x y width height.
window_area() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X $Y $WIDTH $HEIGHT"
}
# The reader window's pixels into the file $1 (after the paint settled).
shoot() {
  sleep 0.5
  python3 "$screen" area $(window_area) "$work/$1" || fail "could not read the screen for $1"
}
# The mean brightness (0..1) of the reader window now; of its bar along the top.
brightness() { python3 "$screen" brightness $(window_area); }
bar_brightness() {
  read -r x y w _ <<<"$(window_area)"
  python3 "$screen" brightness "$x" "$y" "$w" 20
}
same() { cmp -s "$work/$1" "$work/$2"; }

store_settings '"FontName"="David CLM"'

start_reader "$reader"
shoot pointed.pixels
xdotool key ctrl+c
# The title line in reading order with its points, as text and as RTF.
title_text="'\u05d7\u05b9\u05d3\u05b6\u05e9\u05c1 \u05ea\u05bc\u05b4\u05e9\u05c1\u05b0\u05e8\u05b5\u05d9\n'"
expect_clipboard UTF8_STRING copy.txt "b.decode('utf-8').startswith($title_text)" \
  "the text copy does not start with the pointed title"
expect_clipboard 'text/plain;charset=utf-8' copy_utf8.txt "b.decode('utf-8').startswith($title_text)" \
  "text/plain;charset=utf-8 does not hold the pointed title"
expect_clipboard TARGETS targets.txt "b'STRING' not in b.split() and b'TEXT' not in b.split() and b'UTF8_STRING' in b.split()" \
  "Hebrew offered as STRING or TEXT (Latin-1, question marks)"
expect_clipboard text/rtf copy.rtf "b.startswith(rb'{\rtf1') and b.count(rb'\u1495\u1465\u1491\u1462\u1513\u1473') >= 1" \
  "the RTF copy does not hold the title"

xdotool key ctrl+h
shoot letters.pixels
same pointed.pixels letters.pixels && fail "Ctrl+H did not change the page"
xdotool key ctrl+shift+c
points="any(0x591 <= ord(c) <= 0x5c7 or 0xfb1d <= ord(c) <= 0xfb4f for c in b.decode('utf-8'))"
expect_clipboard UTF8_STRING bare.txt "b.decode('utf-8').startswith('\u05d7\u05d3\u05e9 \u05ea\u05e9\u05e8\u05d9\n') and not ($points)" \
  "Copy Without Points did not give the letters only"
xdotool key ctrl+h
shoot pointed_again.pixels
same pointed.pixels pointed_again.pixels || fail "Ctrl+H twice did not restore the page"
xdotool key ctrl+h

xdotool key ctrl+i
shoot night.pixels
night=$(brightness)
night_bar=$(bar_brightness)
xdotool key ctrl+f
sleep 0.3
night_font=$(brightness)
xdotool key Escape
sleep 0.3
xdotool key ctrl+i
sleep 0.5
day=$(brightness)
day_bar=$(bar_brightness)
xdotool key ctrl+i
shoot night_again.pixels
same night.pixels night_again.pixels || fail "Ctrl+I twice did not bring the night page back"
python3 -c "import sys; sys.exit(0 if $night < 0.4 < $day else 1)" ||
  fail "Ctrl+I did not darken the page (day $day, night $night)"
python3 -c "import sys; sys.exit(0 if $night_bar < 0.4 < $day_bar else 1)" ||
  fail "Ctrl+I did not darken the bar (day $day_bar, night $night_bar)"
python3 -c "import sys; sys.exit(0 if $night_font < 0.4 else 1)" ||
  fail "Choose Font opened light at night (brightness $night_font)"

xdotool key ctrl+plus ctrl+plus
shoot larger.pixels
same night.pixels larger.pixels && fail "Ctrl+plus did not change the page"
quit_reader
grep -qi '"HidePoints"=dword:00000001' "$settings" || fail "HidePoints not stored: $(cat "$settings")"
grep -qi '"NightColours"=dword:00000001' "$settings" || fail "NightColours not stored"
grep -qi '"FontSize"=dword:00000014' "$settings" || fail "FontSize 20 not stored: $(cat "$settings")"

start_reader "$reader"
shoot restarted.pixels
same larger.pixels restarted.pixels || fail "the next start does not show the page the same way"
quit_reader
echo "PASS: text and RTF copy, points hidden and copied without, night colours, zoom, kept between runs"
