#!/usr/bin/env bash
# The reader as a person uses it: on a real X server of its own with a window
# manager, fresh settings, keys typed with xdotool; afterwards the settings
# file it left. Start, step to Article 3 with the arrow keys, page down,
# bookmark it through the Go menu, start a second reader (the first opens
# Choose Section; Escape closes it, the second then ends with status 0 and
# the first runs on), quit with Ctrl+Q; start again and step back with Left
# round from Article 1 to 12.
#
#   reader_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1

source "$(dirname "$0")/x_session.sh"

start_reader "$reader"
xdotool key --delay 150 Right Right Next
sleep 0.3
# The Go menu opens with its mnemonic; B is its Bookmark item.
xdotool key alt+g
sleep 1
xdotool key b
sleep 0.5

# A second start while the page is in front opens Choose Section in the
# running reader and waits until it is closed.
"$reader" >"$work/second.log" 2>&1 &
second=$!
pids+=("$second")
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Choose Section$' | head -n1)
[ -n "$dialog" ] || fail "a second start did not open Choose Section in the running reader"
kill -0 "$second" 2>/dev/null || fail "the second start ended while Choose Section was open"
xdotool key Escape
wait_for 10 sh -c "! kill -0 $second" || fail "the second start did not end when Choose Section closed"
wait "$second"
status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
kill -0 "$reader_pid" 2>/dev/null || fail "the first reader ended when the second started"

quit_reader

[ -f "$settings" ] || fail "no settings file"
check() { grep -qx "$1" "$settings" || fail "the settings lack $1:"$'\n'"$(cat "$settings")"; }
check '"Lesson"=dword:00000003'
! grep -q '^"Flags"=' "$settings" || fail "the Flags, never changed, were written:"$'\n'"$(cat "$settings")"
check '"Bookmarks"=hex:03,00,00,00'
position=$(sed -n 's/^"LastPosition"=dword:\([0-9a-f]\{8\}\)$/\1/p' "$settings")
[ -n "$position" ] && [ $((16#$position)) -gt 0 ] || fail "LastPosition is not above 0:"$'\n'"$(cat "$settings")"

# The next run opens where this one ended; Left three times goes back from
# Article 3 past the first round to the twelfth.
start_reader "$reader"
xdotool key --delay 150 Left Left Left
sleep 0.3
quit_reader
check '"Lesson"=dword:0000000c'
check '"LastPosition"=dword:00000000'
check '"Bookmarks"=hex:03,00,00,00'
echo "PASS: Article 3 at line $((16#$position)), bookmarked; the second start ended with 0; the next run stepped back round to Article 12"
