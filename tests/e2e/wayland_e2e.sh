#!/usr/bin/env bash
# The reader on a Wayland desktop, as a person uses it: sway's headless back
# end with its software renderer, keys typed with wtype, the screen read with
# grim, the clipboard with wl-paste, the window in front from swaymsg. Start
# and page; a second start from a launcher whose window is in front brings
# the reader forward; Choose Section covers exactly the reader's window and
# follows it when it grows; the search dialog opens centred over the reader;
# Ctrl+C copies the Article; Ctrl+Q saves and ends with status 0.
# Skipped (77) where sway is not installed. sway refuses to run as root: run
# as root, the desktop runs as the user nobody.
#
#   wayland_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v sway >/dev/null; then
  echo "sway is not installed: skipped"
  exit 77
fi
for tool in swaymsg wtype grim wl-paste python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh)"; exit 1; }
done

source "$here/journey_common.sh"
chmod 755 "$work"

runtime="$work/runtime"
settings="$work/config/Lumarith/registry.reg"
mkdir -m 700 "$runtime"
store_settings '"FontName"="Ezra SIL"'
# As GNOME and KDE do, a window activated with a valid token comes in front.
printf '%s\n' 'output HEADLESS-1 resolution 1024x768' 'default_border none' \
  'focus_on_window_activation smart' >"$work/sway.conf"

# The command line (in `desktop`) that runs "$@" as the desktop's user, in
# the desktop's environment.
desktop_command() {
  local ipc
  desktop=()
  [ "$(id -u)" -ne 0 ] || desktop=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  ipc=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1)
  desktop+=(env -i HOME="$work" PATH="$PATH" XDG_RUNTIME_DIR="$runtime"
    XDG_CONFIG_HOME="$work/config" WAYLAND_DISPLAY=wayland-1 QT_QPA_PLATFORM=wayland
    ${ipc:+SWAYSOCK="$ipc"} "$@")
}
as_user() {
  desktop_command "$@"
  "${desktop[@]}"
}
# The same in the background, as a process of its own (the last of pids),
# which the clean-up ends.
start_as_user() {
  desktop_command "$@"
  (exec "${desktop[@]}") &
  pids+=($!)
}
[ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$work"

start_as_user WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$work/sway.conf" >"$work/sway.log" 2>&1
wait_for 20 test -S "$runtime/wayland-1" || fail "sway did not start: $(tail -n3 "$work/sway.log")"
wait_for 20 as_user swaymsg -t get_version || fail "sway does not answer"

# The windows sway shows: "app_id pid focused x y width height name", one a line.
windows() {
  as_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid"):
        r = node["rect"]
        print(node.get("app_id"), node["pid"], int(node["focused"]), r["x"], r["y"],
              r["width"], r["height"], node["name"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
# The reader's first window as "focused x y width height name".
reader_window() { windows | awk '$1 == "kestro" && !seen++ {$1 = $2 = ""; print substr($0, 3)}'; }
focused_name() { windows | awk '$3 == 1 {for (i = 8; i <= NF; i++) printf "%s%s", $i, (i < NF ? " " : "\n")}'; }
# Keys: wtype's actions; each new connection settles before its first key.
keys() { as_user wtype -s 300 "$@"; }

reader_in_front() { [ "$(reader_window | cut -d' ' -f1)" = 1 ]; }
in_front() { [ "$(focused_name)" = "$1" ]; }
window_count() { [ "$(windows | wc -l)" "$1" "$2" ]; }
reader_width() { [ "$(reader_window | cut -d' ' -f4)" = "$1" ]; }
clipboard_has_rtf() { as_user wl-paste -l | grep -qx 'text/rtf'; }

# Counts the pixels of the caption strip's blue on row $1 of a screenshot,
# and where they begin and end: "count first last".
strip_row() {
  as_user grim -t ppm "$work/shot.ppm" || fail "grim took no screenshot"
  python3 - "$work/shot.ppm" "$1" <<'EOF'
import sys
magic, size, depth, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
width = int(size.split()[0])
row = pixels[int(sys.argv[2]) * width * 3:][:width * 3]
blue = [x for x in range(width)
        if row[3 * x + 2] > row[3 * x] + 60 and row[3 * x + 2] > row[3 * x + 1] + 30]
print(len(blue), blue[0] if blue else -1, blue[-1] if blue else -1)
EOF
}

# Start and page.
start_as_user "$reader" >"$work/reader.log" 2>&1
reader_job=${pids[-1]}
wait_for 20 reader_in_front || fail "no reader window in front: $(windows)"
keys -k Next
sleep 0.5

# A second start from a launcher whose window is in front: the launcher's
# activation token reaches the reader, which comes forward; the second
# start ends with 0.
start_as_user python3 "$here/wayland_launcher.py" "$work/second.status" "$reader" \
  >"$work/launcher.log" 2>&1
wait_for 20 test -s "$work/second.status" || fail "the second start did not end: $(cat "$work/launcher.log")"
[ "$(cat "$work/second.status")" = 0 ] || fail "the second start ended with $(cat "$work/second.status")"
wait_for 10 reader_in_front || fail "the second start did not bring the reader forward: $(windows)"
kill -0 "$reader_job" || fail "the reader ended when the second started"

# Choose Section over exactly the reader's window, beside the launcher's.
read -r _ x y width height _ <<<"$(reader_window)"
[ "$width" -lt 1024 ] || fail "the launcher's window is not beside the reader: $(windows)"
keys -M ctrl -k d -m ctrl
wait_for 10 in_front "Choose Section" || fail "Ctrl+D did not open Choose Section: $(windows)"
sleep 0.5
read -r count first last <<<"$(strip_row $((y + 3)))"
[ "$first" = "$x" ] && [ "$last" = $((x + width - 1)) ] && [ "$count" -gt $((width * 8 / 10)) ] ||
  fail "Choose Section's caption spans $first..$last ($count pixels), the reader's window $x..$((x + width - 1))"
read -r count _ <<<"$(strip_row $((y + 60)))"
[ "$count" -eq 0 ] || fail "the caption strip is not slim"
# The launcher goes; the reader takes the whole screen, the dialog with it.
kill "$(windows | awk '$1 == "launcher" {print $2}')"
wait_for 10 reader_width 1024 || fail "the reader did not grow: $(windows)"
sleep 0.5
read -r count first last <<<"$(strip_row 3)"
[ "$first" = 0 ] && [ "$last" = 1023 ] || fail "Choose Section did not follow the reader: its caption spans $first..$last"
keys -k Escape
wait_for 10 in_front "Kestro (Vowels)" || fail "Escape did not close Choose Section"

# The search dialog: a window of its own, centred over the reader.
keys -M alt -k F3 -m alt
wait_for 10 window_count -ge 2 || fail "Alt+F3 opened no search dialog: $(windows)"
read -r _ _ focused sx sy swidth sheight _ <<<"$(windows | awk '$1 == "kestro"' | sed -n 2p)"
[ "$focused" = 1 ] || fail "the search dialog is not in front: $(windows)"
read -r _ x y width height _ <<<"$(reader_window)"
dx=$((sx + swidth / 2 - x - width / 2))
dy=$((sy + sheight / 2 - y - height / 2))
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
  fail "the search dialog is not centred over the reader: $(windows)"
keys -k Escape
wait_for 10 window_count -eq 1 || fail "Escape did not close the search dialog"

# Copy: the Article as text and as RTF.
keys -M ctrl -k c -m ctrl
wait_for 10 clipboard_has_rtf || fail "no RTF on the clipboard: $(as_user wl-paste -l 2>&1)"
text=$(as_user wl-paste -t text/plain)
[ "${#text}" -gt 500 ] && grep -q 'ח' <<<"$text" || fail "the clipboard's text is not the Article: ${text:0:200}"

# Ctrl+Q saves and ends with 0.
keys -M ctrl -k q -m ctrl
wait_for 10 sh -c "! kill -0 $reader_job" || fail "Ctrl+Q did not end the reader"
wait "$reader_job"
status=$?
[ "$status" -eq 0 ] || fail "the reader ended with status $status"
grep -qx '"Lesson"=dword:00000001' "$settings" || fail "the Article was not saved:"$'\n'"$(cat "$settings")"
position=$(sed -n 's/^"LastPosition"=dword:\([0-9a-f]\{8\}\)$/\1/p' "$settings")
[ -n "$position" ] && [ $((16#$position)) -gt 0 ] || fail "the page was not saved:"$'\n'"$(cat "$settings")"
echo "PASS: on sway the reader paged, came forward for a second start, Choose Section covered it" \
  "and followed it, the search dialog centred over it, the Article copied, Ctrl+Q saved"
