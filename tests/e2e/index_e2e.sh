#!/usr/bin/env bash
# Choose Section as a person uses it: with Articles 5 and 9 bookmarked,
# Ctrl+D opens the index with the bookmark group first (its header, then 5
# and 9, then the twelve Articles); a click on the third row opens Article 9,
# which the settings hold after Ctrl+Q.
#
#   index_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1

source "$(dirname "$0")/x_session.sh"

store_settings '"FontName"="David CLM"' \
  '"FontSize"=dword:00000010' \
  '"Bookmarks"=hex:05,00,09,00,00,00'

start_reader "$reader"
xdotool key ctrl+d
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Choose Section$' | head -n1)
[ -n "$dialog" ] || fail "Ctrl+D did not open Choose Section"
sleep 0.5
# Rows of about 17 pixels below a caption strip of about 22: the middle of
# the third row.
xdotool mousemove --window "$dialog" 400 64 click 1
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Choose Section$'" ||
  fail "a click on an Article's entry did not close Choose Section"

quit_reader
grep -qx '"Lesson"=dword:00000009' "$settings" ||
  fail "the third row did not open Article 9 (the bookmark group is not first?):"$'\n'"$(cat "$settings")"
echo "PASS: Ctrl+D showed the bookmarks first; a click opened Article 9"
