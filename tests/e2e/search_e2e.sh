#!/usr/bin/env bash
# The search as a person uses it, checked on the screen (read with
# screen.py) and in the settings left at exit. Alt+F3 opens the search
# dialog; "yom" (yod, vav, final mem) tapped on its on-screen keyboard, where
# the keys are seen on the screen, and Enter show the first hit on the top
# line in yellow with the title banner below and close the dialog; F3 moves
# the highlight to the next hit. "elul" typed on the desktop keyboard without
# points, over the word searched before (which the dialog opens selected),
# finds Article 12. "חודש", typed as everybody spells it, finds the title
# "חֹדֶשׁ אֱלוּל" there; a pointed word pasted from the clipboard with Ctrl+V
# is found. A word absent from the book brings "Not Found!" over the
# dialog, which stays open after the box is closed.
#
#   search_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1

source "$(dirname "$0")/x_session.sh"
screen="$(dirname "$0")/screen.py"

yellow=FFFF00 blue=0000FF red=FF0000

is_shown() { xdotool search --onlyvisible --name '^Kestro \(Vowels\)$' 2>/dev/null | grep -qx "$1"; }
is_gone() { ! is_shown "$1"; }

# The reader window's area in parts: the upper quarter holds the top line
# (and the menu bar, to be safe), the lower quarter the banner.
measure_page() {
  eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/page_/')"
}
upper() { echo "$page_X" "$((page_Y - 40))" "$page_WIDTH" "$((page_HEIGHT / 4 + 40))"; }
lower() { echo "$page_X" "$((page_Y + page_HEIGHT * 3 / 4))" "$page_WIDTH" "$((page_HEIGHT / 4))"; }

# count left top right bottom of a colour in an area.
colour_in() { python3 "$screen" colour "$1" "${@:2}"; }

# The hit on the top line: yellow with blue text on it. Prints its box.
hit_box() {
  local count box left top right bottom
  read -r count box < <(colour_in "$yellow" $(upper))
  [ "$count" -gt 30 ] || return 1
  read -r left top right bottom <<<"$box"
  read -r count _ < <(colour_in "$blue" "$left" "$top" "$((right - left + 1))" "$((bottom - top + 1))")
  [ "$count" -gt 5 ] || return 1
  echo "$box"
}
# The banner: a red frame around yellow in the lower quarter.
banner_shown() {
  local red_count yellow_count
  read -r red_count _ < <(colour_in "$red" $(lower))
  read -r yellow_count _ < <(colour_in "$yellow" $(lower))
  [ "$red_count" -gt 50 ] && [ "$yellow_count" -gt 50 ]
}

open_search() {
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key alt+F3
  dialog=$(wait_window "Kestro (Vowels)" "$window") || fail "Alt+F3 opened no search dialog"
  sleep 0.5
}

# Taps the keys at (column, row) pairs, column 0 at the left, where the
# keyboard is seen inside the dialog.
tap_keys() {
  local geometry X Y WIDTH HEIGHT left top scale
  geometry=$(xdotool getwindowgeometry --shell "$dialog") || fail "the search dialog went away"
  eval "$geometry"
  read -r left top scale < <(python3 "$screen" keyboard "$X" "$Y" "$WIDTH" "$HEIGHT") ||
    fail "the search dialog shows no keyboard"
  while [ $# -gt 1 ]; do
    xdotool mousemove "$((left + ($1 * 17 + 8) * scale))" "$((top + ($2 * 25 + 12) * scale))" click 1
    sleep 0.2
    shift 2
  done
}

# Types Hebrew on a Hebrew keyboard: with the Hebrew layout the letters are
# keys of their own (xdotool would otherwise bind each letter to a spare key
# code for a moment, and a reader running behind would read a key after its
# code was bound again). A pause lets the reader take the last key before
# the layout goes back.
type_hebrew() {
  setxkbmap il
  xdotool type --delay 80 "$1"
  sleep 1
  setxkbmap us
}

settings_value() { sed -n "s/^\"$1\"=//p" "$settings"; }
check_setting() {
  [ "$(settings_value "$1")" = "$2" ] ||
    fail "$3 (\"$1\" is $(settings_value "$1"), not $2):"$'\n'"$(cat "$settings")"
}

store_settings '"FontName"="David CLM"'
start_reader "$reader"
measure_page
! hit_box >/dev/null || fail "the page shows a highlight before any search"

# Yod (row 1, right column), vav (row 0, column 3), final mem (row 1, column 3).
open_search
tap_keys 8 1  3 0  3 1
xdotool key Return
wait_for 10 is_gone "$dialog" ||
  fail "the search dialog stayed open after OK with the word tapped on its keyboard$(
    other_windows "Kestro (Vowels)" "$window" "$dialog" >/dev/null && echo ', under a "Not Found!" box')"
wait_for 10 hit_box || fail "no hit highlighted in yellow on the top line after the search"
first=$(hit_box)
wait_for 10 banner_shown || fail "no title banner at the bottom of the page after the search"

xdotool key F3
hit_moved() { local box; box=$(hit_box) && [ "$box" != "$first" ]; }
wait_for 10 hit_moved ||
  fail "F3 did not move the highlight to the next hit (it stayed at $first)"

# Typed in reading order, without points; the field holds it in display
# order. It replaces the word searched before, which the field shows selected.
open_search
type_hebrew 'אלול'
xdotool key Return
wait_for 10 is_gone "$dialog" ||
  fail "the search dialog stayed open after OK with \"elul\" typed over \"yom\""
quit_reader
check_setting Lesson dword:0000000c "\"elul\" typed did not go to Article 12"
check_setting SearchString hex:6d,66,6d,61,00 "\"elul\" typed did not replace \"yom\" in the search form"

# Everyday spelling: the book writes the month "חֹדֶשׁ", with holam.
start_reader "$reader"
open_search
type_hebrew 'חודש'
xdotool key Return
wait_for 10 is_gone "$dialog" ||
  fail "\"חודש\" typed was not found (the dialog stayed open)"
wait_for 10 hit_box || fail "no hit highlighted on the top line after \"חודש\""
quit_reader
check_setting Lesson dword:0000000c "\"חודש\" did not stay in Article 12, whose title holds it"
# Only values a run changed are written: a position still at its default 0
# stays out of the file.
case "$(settings_value LastPosition)" in
  ""|dword:00000000) ;;
  *) fail "\"חודש\" did not show the title's word at the top:"$'\n'"$(cat "$settings")" ;;
esac
check_setting SearchString hex:7a,64,66,68,00 "the search form of \"חודש\" was not kept"

# A pointed word pasted from the clipboard keeps its letters: "סוכות".
start_reader "$reader"
printf '%s' 'סֻכּוֹת' | xclip -selection clipboard
open_search
xdotool key ctrl+v
sleep 0.3
xdotool key Return
wait_for 10 is_gone "$dialog" ||
  fail "the pasted \"סֻכּוֹת\" was not found (the dialog stayed open)"
wait_for 10 hit_box || fail "no hit highlighted on the top line after the pasted \"סֻכּוֹת\""
quit_reader
check_setting SearchString hex:7b,66,6c,72,00 "the pasted \"סֻכּוֹת\" was not kept as its letters"
lesson=$(settings_value Lesson)

# Three qofs occur nowhere.
start_reader "$reader"
open_search
xdotool key ctrl+a
type_hebrew 'קקק'
xdotool key Return
box=$(wait_window "Kestro (Vowels)" "$window" "$dialog") || fail "a word absent from the book brought no \"Not Found!\" box"
is_shown "$dialog" || fail "the search dialog closed when nothing was found"
xdotool windowactivate --sync "$box" 2>/dev/null
xdotool key Return
wait_for 10 is_gone "$box" ||
  fail "Enter did not close the \"Not Found!\" box"
sleep 0.5
is_shown "$dialog" || fail "the search dialog closed with the \"Not Found!\" box"
xdotool key Escape
wait_for 10 is_gone "$dialog" ||
  fail "Escape did not close the search dialog"
quit_reader
check_setting Lesson "$lesson" "the search that found nothing changed the Article"
check_setting SearchString hex:78,78,78,00 "the word that was not found was not kept"
echo "PASS: a word tapped on the keyboard highlighted with the banner, F3 to the next hit," \
  "a typed word replacing the last one found in Article 12, \"חודש\" found as typed," \
  "a pasted pointed word found, \"Not Found!\" over the dialog that stays open"
