# Sourced by the end-to-end scripts: a real X server of their own (Xvfb, on a
# free display) with a window manager (openbox), fresh settings and runtime
# folders, and helpers to start and quit the reader as a person would.
# Exits with 77 (skipped) when Xvfb is not installed.

if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi
for tool in openbox xdotool xprop xclip; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh)"; exit 1; }
done

source "$(dirname "${BASH_SOURCE[0]}")/journey_common.sh"

# The X server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
# openbox sets the work area once it manages windows; a window mapped
# before that may stay unmapped.
wait_for 30 sh -c 'xprop -root _NET_WORKAREA | grep -q =' || fail "openbox did not start"

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
# Only the sanitizer build reads this.
export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
settings="$XDG_CONFIG_HOME/Lumarith/registry.reg"

# Stores a font in the settings unless they name one, so that the start is
# not a first start (which opens Choose Font before the page).
store_font() {
  [ -s "$settings" ] || store_settings
  grep -q '^"FontName"=' "$settings" ||
    sed -i '/^\[HKEY_CURRENT_USER\\Software\\Lumarith\\Kestro (Vowels)\]$/a "FontName"="Ezra SIL"' "$settings"
  grep -q '^"FontName"=' "$settings" || fail "no font could be stored in the settings"
}

# Starts the reader ($1) with a font chosen and waits for its window: sets
# reader_pid and window.
start_reader() {
  store_font
  launch_reader "$1"
}

# Starts the reader ($1) as the settings stand and waits for its window, or
# for the window titled $2 (a pattern) that it opens first.
launch_reader() {
  "$1" >"$work/reader.log" 2>&1 &
  reader_pid=$!
  pids+=("$reader_pid")
  local title=${2:-'^Kestro \(Vowels\)$'}
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n1)
  [ -n "$window" ] || fail "no window $title"
  xdotool windowactivate --sync "$window" || fail "the window cannot be activated"
  sleep 0.5
}

# Quits the reader with Ctrl+Q; it must end with status 0.
quit_reader() {
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key ctrl+q
  wait_for 10 sh -c "! kill -0 $reader_pid" || fail "Ctrl+Q did not end the reader"
  wait "$reader_pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "the reader ended with status $status"
}

# Reads the clipboard as type $1 into the file $2 until the Python expression
# $3 over its bytes `b` holds (up to ten seconds, as a slow build may take a
# while to answer); else fails with the message $4.
expect_clipboard() {
  local check="import sys; b = open(sys.argv[1], 'rb').read(); sys.exit(0 if ($3) else 1)"
  local tries=100
  until xclip -o -selection clipboard -t "$1" >"$work/$2" 2>"$work/xclip.log" &&
        python3 -c "$check" "$work/$2"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "$4:"$'\n'"$(head -c 600 "$work/$2") $(cat "$work/xclip.log")"
    sleep 0.1
  done
}

# The visible windows titled exactly $1 (compared here: xdotool's own
# search does not match Hebrew titles).
named() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id"
  done
}
# The first visible window titled $1 other than the given ones.
other_windows() {
  local found
  found=$(named "$1")
  for id in "${@:2}"; do found=$(grep -vx "$id" <<<"$found"); done
  [ -n "$found" ] && echo "$found" | head -n1
}
# Waits up to ten seconds for a window titled $1 beside the given ones;
# prints it.
wait_window() {
  local tries=100 found
  until found=$(other_windows "$@"); do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
  echo "$found"
}
