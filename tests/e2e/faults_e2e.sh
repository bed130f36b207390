#!/usr/bin/env bash
# Faults from outside as a person meets them, on a real X server with a
# window manager: the desktop ends the reader with SIGTERM while it shows a
# page, and while it asks "Remove Bookmark?"; a second start while that
# question is open; a reader stopped with SIGSTOP and a second start. The
# reader always ends with status 0 and its settings saved, and the question
# changes nothing.
#
#   faults_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1

source "$(dirname "$0")/x_session.sh"

check() { grep -qx "$1" "$settings" || fail "the settings lack $1:"$'\n'"$(cat "$settings")"; }

# Sends SIGTERM; the reader must end by itself with status 0.
terminate_reader() {
  kill -TERM "$reader_pid"
  wait_for 10 sh -c "! kill -0 $reader_pid" || fail "SIGTERM did not end the reader"
  wait "$reader_pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "after SIGTERM the reader ended with status $status"
}

# 1. SIGTERM while reading Article 3 at line 30.
start_reader "$reader"
xdotool key --delay 100 Right Right
xdotool key --delay 30 --repeat 30 Down
sleep 0.5
terminate_reader
check '"Lesson"=dword:00000003'
check '"LastPosition"=dword:0000001e'

# 2. Article 3 bookmarked (kept from here on); asking to remove the bookmark
# opens the question. A second start meanwhile must end at once and leave
# the question open; SIGTERM then ends the question with No.
sed -i '/^"Bookmarks"=/d' "$settings"
echo '"Bookmarks"=hex:03,00,00,00' >>"$settings"  # the product key is the last section
check '"Bookmarks"=hex:03,00,00,00'
start_reader "$reader"
xdotool key alt+g
sleep 1
xdotool key b
question=$(timeout 10 xdotool search --sync --onlyvisible --name '^Bookmark$' | head -n1)
[ -n "$question" ] || fail "the Remove Bookmark? question did not open"
timeout 20 "$reader" >"$work/second.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "a second start while the question is open ended with status $status"
xdotool search --onlyvisible --name '^Bookmark$' | grep -qx "$question" ||
  fail "the question went away when the second start came"
terminate_reader
check '"Bookmarks"=hex:03,00,00,00'

# 3. A stopped reader: a second start says so on stderr and ends with 1
# within about ten seconds; no second window; the first works on after
# SIGCONT.
start_reader "$reader"
socket_before=$(stat -c %i "$XDG_RUNTIME_DIR/kestro-vowels.socket") || fail "no socket file"
kill -STOP "$reader_pid"
timeout 30 "$reader" >"$work/second.log" 2>&1
status=$?
kill -CONT "$reader_pid"
[ "$status" -eq 1 ] || fail "a second start beside a stopped reader ended with status $status"
grep -q "already running and does not answer" "$work/second.log" ||
  fail "the second start did not say why:"$'\n'"$(cat "$work/second.log")"
[ "$(xdotool search --onlyvisible --name '^Kestro \(Vowels\)$' | wc -l)" -eq 1 ] ||
  fail "a second reader window appeared"
[ "$(stat -c %i "$XDG_RUNTIME_DIR/kestro-vowels.socket")" = "$socket_before" ] ||
  fail "the running reader's socket file was replaced"
xdotool windowactivate --sync "$window"
xdotool key Left
sleep 0.3
quit_reader
check '"Lesson"=dword:00000002'

echo "PASS: SIGTERM saved Article 3 at line 30; the question ended with No; a stopped reader sent the second start away with status 1"
