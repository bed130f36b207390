#!/usr/bin/env bash
# The interface in Hebrew on a Hebrew desktop (LANG=he_IL.UTF-8), and in
# English as before with LANG=C. In Hebrew: --help in Hebrew; the command
# bar's first menu at the right end, opening leftwards; Alt+F3 opens the
# search dialog titled "קסטרו (ניקוד)", whose on-screen keyboard (mirrored
# to the dialog's other side) still types the keys tapped; a word absent
# from the book brings the "Not Found!" box, captioned in Hebrew. In
# English: --help, the first menu at the left end, the dialog titled
# "Kestro (Vowels)". The main window keeps its title in both.
#
#   hebrew_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1

source "$(dirname "$0")/x_session.sh"
screen="$(dirname "$0")/screen.py"
hebrew_name='קסטרו (ניקוד)'

is_gone() { ! named "$1" | grep -qx "$2"; }

geometry_of() { xdotool getwindowgeometry --shell "$1" | sed "s/^/$2_/"; }

# Clicks the command bar at $1 pixels from the window's left (or, negative,
# from its right) and prints the columns of the window where the screen
# changed below the bar as "left right" (the menu that opened), or fails.
open_menu_at() {
  local x before after
  eval "$(geometry_of "$window" w)"
  before="$work/before.raw" after="$work/after.raw"
  python3 "$screen" area "$w_X" "$((w_Y + 20))" "$w_WIDTH" 200 "$before"
  x=$(( $1 >= 0 ? $1 : w_WIDTH + $1 ))
  xdotool mousemove --window "$window" "$x" 10 click 1
  sleep 1
  python3 "$screen" area "$w_X" "$((w_Y + 20))" "$w_WIDTH" 200 "$after"
  xdotool key Escape
  sleep 0.3
  python3 - "$before" "$after" "$w_WIDTH" <<'PY'
import sys
a, b, width = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), int(sys.argv[3])
columns = [i // 3 % width for i in range(0, min(len(a), len(b)), 3) if a[i:i + 3] != b[i:i + 3]]
if not columns:
    sys.exit(1)
print(min(columns), max(columns))
PY
}

check_help() {
  local out
  out=$(env LANG="$1" "$reader" --help) || fail "--help with LANG=$1 failed"
  grep -q "$2" <<<"$out" || fail "--help with LANG=$1 does not say \"$2\":"$'\n'"$out"
}

# The search dialog (titled $1) and, for a word absent from the book, the
# "Not Found!" box captioned $1 over it.
search_journey() {
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key alt+F3
  dialog=$(wait_window "$1" "$window") || fail "Alt+F3 opened no search dialog titled \"$1\""
  sleep 0.5
  [ -n "${2:-}" ] && python3 "$screen" shot "$2"
  xdotool key ctrl+a
  LC_ALL=C.UTF-8 xdotool type --delay 80 'קקק'
  sleep 1
  xdotool key Return
  box=$(wait_window "$1" "$window" "$dialog") ||
    fail "a word absent from the book brought no \"Not Found!\" box captioned \"$1\""
  sleep 0.5
  [ -n "${3:-}" ] && python3 "$screen" shot "$3"
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key Return
  wait_for 10 is_gone "$1" "$box" || fail "Enter did not close the \"Not Found!\" box"
  xdotool windowactivate --sync "$dialog" 2>/dev/null
  xdotool key Escape
  wait_for 10 is_gone "$1" "$dialog" || fail "Escape did not close the search dialog"
}

# Taps yod, vav, final mem on the keyboard where it is seen and searches.
tap_search() {
  local X Y WIDTH HEIGHT left top scale
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key alt+F3
  dialog=$(wait_window "$hebrew_name" "$window") || fail "Alt+F3 opened no search dialog"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  read -r left top scale < <(python3 "$screen" keyboard "$X" "$Y" "$WIDTH" "$HEIGHT") ||
    fail "the Hebrew search dialog shows no keyboard"
  xdotool key ctrl+a BackSpace
  for key in "8 1" "3 0" "3 1"; do
    read -r column row <<<"$key"
    xdotool mousemove "$((left + (column * 17 + 8) * scale))" "$((top + (row * 25 + 12) * scale))" click 1
    sleep 0.2
  done
  xdotool key Return
  wait_for 10 is_gone "$hebrew_name" "$dialog" ||
    fail "the keys tapped on the mirrored dialog's keyboard found nothing (a wrong key typed?)"
}

shots=${KESTRO_SCREENSHOTS:-}
shot() { [ -n "$shots" ] && echo "$shots/$1.png"; }

check_help he_IL.UTF-8 'שימוש: kestro'
check_help C 'Usage: kestro'

export LANG=he_IL.UTF-8
start_reader "$reader"
[ -n "$shots" ] && python3 "$screen" shot "$(shot page)"
eval "$(geometry_of "$window" w)"
read -r menu_left menu_right < <(open_menu_at -12) ||
  fail "a click at the right end of the bar opened no menu in Hebrew"
[ "$menu_left" -gt $((w_WIDTH / 3)) ] ||
  fail "the Hebrew first menu opened from $menu_left to $menu_right, not at the right"
search_journey "$hebrew_name" "$(shot search)" "$(shot not-found)"
tap_search
quit_reader

export LANG=C
start_reader "$reader"
eval "$(geometry_of "$window" w)"
read -r menu_left menu_right < <(open_menu_at 12) ||
  fail "a click at the left end of the bar opened no menu in English"
[ "$menu_right" -lt $((w_WIDTH * 2 / 3)) ] ||
  fail "the English first menu opened from $menu_left to $menu_right, not at the left"
search_journey 'Kestro (Vowels)'
quit_reader
echo "PASS: Hebrew --help, menus from the right, the search dialog and \"Not Found!\" in Hebrew," \
  "the mirrored keyboard typing the keys tapped; English as before with LANG=C"
