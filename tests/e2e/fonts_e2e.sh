#!/usr/bin/env bash
# The first start with fresh settings shows Choose Font over the reader; the
# face "David CLM" typed into the face list and 20 into the size list, then
# Enter, and the book is drawn in it; the settings at exit hold both. F1
# opens the About box and Escape closes it.
#
#   fonts_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1

source "$(dirname "$0")/x_session.sh"

check() { grep -qx "$1" "$settings" || fail "the settings lack $1:"$'\n'"$(cat "$settings")"; }
# Visible windows titled $1.
count_windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }

[ ! -e "$settings" ] || fail "the settings are not fresh"
launch_reader "$reader" '^Choose Font$'
xdotool type --delay 60 'David CLM'
xdotool key Tab
xdotool type --delay 60 '20'
sleep 0.3
xdotool key Return
wait_for 10 sh -c "[ \$(xdotool search --onlyvisible --name '^Choose Font\$' | wc -l) -eq 0 ]" ||
  fail "Choose Font did not close with Enter"

window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Kestro \(Vowels\)$' | head -n1)
[ -n "$window" ] || fail "no reader window after Choose Font"
xdotool windowactivate --sync "$window"
sleep 0.5

# F1: the About box, with the same title as the reader.
xdotool key F1
wait_for 10 sh -c "[ \$(xdotool search --onlyvisible --name '^Kestro \\(Vowels\\)\$' | wc -l) -eq 2 ]" ||
  fail "F1 did not open the About box"
xdotool key Escape
wait_for 10 sh -c "[ \$(xdotool search --onlyvisible --name '^Kestro \\(Vowels\\)\$' | wc -l) -eq 1 ]" ||
  fail "Escape did not close the About box"

quit_reader
check '"FontName"="David CLM"'
check '"FontSize"=dword:00000014'
echo "PASS: the first start chose David CLM at 20; F1 opened the About box and Escape closed it"
