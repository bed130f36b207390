#!/usr/bin/env bash
# The settings as a hostile world treats them, on a real X server with a
# window manager: a folder, a FIFO or a device where the settings file
# should be, and stored font sizes out of range (the reader starts, says at
# most one line, ends with 0); two readers on one settings file (one config
# folder, two runtime folders) keep each other's bookmarks; a burst of
# SIGTERMs ends the reader with 0; the position is saved once the reader
# stands still, and again when its X server dies.
#
#   hostile_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1

source "$(dirname "$0")/x_session.sh"

check() { grep -qx "$1" "$settings" || fail "the settings lack $1:"$'\n'"$(cat "$settings")"; }

# Sends SIGTERM $2 times (default once), a few milliseconds apart; the
# reader must end by itself with status 0.
terminate_reader() {
  for _ in $(seq "${1:-1}"); do kill -TERM "$reader_pid" 2>/dev/null; sleep 0.003; done
  wait_for 10 sh -c "! kill -0 $reader_pid" || fail "SIGTERM did not end the reader"
  wait "$reader_pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "after SIGTERM the reader ended with status $status"
}

said_lines() { grep -c . "$work/reader.log"; }

# 1. No settings file at its place: the reader moves it aside, says so in
# one line and starts afresh (the font chooser of a first start).
for kind in folder fifo device; do
  rm -rf "$XDG_CONFIG_HOME/Lumarith"
  mkdir -p "$XDG_CONFIG_HOME/Lumarith"
  case $kind in
    folder) mkdir "$settings" ;;
    fifo) mkfifo "$settings" ;;
    device) ln -s /dev/zero "$settings" ;;
  esac
  launch_reader "$reader" '^Choose Font$'
  [ "$(said_lines)" -eq 1 ] && grep -q "is not a regular file; it was moved to" "$work/reader.log" ||
    fail "with a $kind as the settings the reader said:"$'\n'"$(cat "$work/reader.log")"
  terminate_reader
  [ -f "$settings" ] && [ ! -L "$settings" ] || fail "no settings file after a $kind"
done

# 2. Font sizes outside the chooser's 10 ... 72 are read as the nearest.
for stored in ffffffff:0000000a 00000001:0000000a 000186a0:00000048; do
  store_settings '"FontName"="Ezra SIL"' "\"FontSize\"=dword:${stored%:*}"
  start_reader "$reader"
  quit_reader
  [ "$(said_lines)" -eq 0 ] || fail "FontSize ${stored%:*}: the reader said $(cat "$work/reader.log")"
  check "\"FontSize\"=dword:${stored#*:}"
done

# 3. Two readers on one settings file: the first bookmarks Article 1 and
# ends; the second, which never touched the bookmarks, ends later.
store_settings '"FontName"="Ezra SIL"' '"Lesson"=dword:00000001'
start_reader "$reader"
first_pid=$reader_pid first_window=$window
mkdir -m 700 "$work/runtime2"
XDG_RUNTIME_DIR="$work/runtime2" "$reader" >"$work/second.log" 2>&1 &
second_pid=$!
pids+=("$second_pid")
second_window=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "$second_pid" \
  --name '^Kestro \(Vowels\)$' | head -n1)
[ -n "$second_window" ] || fail "the second reader (its own runtime folder) did not start"
sleep 0.5
xdotool windowactivate --sync "$first_window"
sleep 0.5
xdotool key alt+g
sleep 1
xdotool key b
sleep 0.5
quit_reader
check '"Bookmarks"=hex:01,00,00,00'
reader_pid=$second_pid window=$second_window
quit_reader
check '"Bookmarks"=hex:01,00,00,00'

# 4. A burst of SIGTERMs.
start_reader "$reader"
terminate_reader 20

# 5. Article 6, Page Down, then standing still: the position is saved while
# the reader runs. Another Page Down and at once the X server dies: the
# reader saves before it ends.
store_settings '"FontName"="Ezra SIL"' '"Lesson"=dword:00000001'
start_reader "$reader"
xdotool key --delay 150 Right Right Right Right Right Next
wait_for 10 sh -c "grep -qx '\"Lesson\"=dword:00000006' '$settings' &&
  grep '^\"LastPosition\"=' '$settings' | grep -qvx '\"LastPosition\"=dword:00000000'" ||
  fail "the position was not saved while the reader stood still:"$'\n'"$(cat "$settings")"
position=$(grep '^"LastPosition"=' "$settings")
xdotool key Next
sleep 0.5
kill -KILL "${pids[0]}"  # the X server
wait_for 10 sh -c "! kill -0 $reader_pid" || fail "the reader outlived its X server"
check '"Lesson"=dword:00000006'
grep -q '^"LastPosition"=' "$settings" && ! grep -qx "$position" "$settings" ||
  fail "the last Page Down was lost with the X server ($position):"$'\n'"$(cat "$settings")"

echo "PASS: folder, FIFO and device moved aside; sizes held to 10 ... 72; two readers kept the bookmark; SIGTERM burst ended 0; the position survived the X server"
