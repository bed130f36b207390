#!/usr/bin/env bash
# The settings file edited by hand while the reader runs: a switch added to
# the maker's key and a key of another program with a comment must still
# stand where they were put after the reader's saves at its end, and the
# reader's values go into its own key.
#
#   settings_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1

source "$(dirname "$0")/x_session.sh"

mkdir -p "$(dirname "$settings")"
printf '%s\n' 'REGEDIT4' '; kept by hand' '' \
  '[HKEY_CURRENT_USER\Software\Lumarith\Kestro (Vowels)]' '"FontName"="DejaVu Sans"' >"$settings"
start_reader "$reader"

# By hand, while it runs (it has written its "Program Path" by now).
{
  head -n 2 "$settings"
  printf '%s\n' '' '[HKEY_CURRENT_USER\Software\Lumarith]' '"SurroundingGutter"=dword:00000001'
  tail -n +3 "$settings"
  printf '%s\n' '' '[HKEY_CURRENT_USER\Software\Other Program]' '"Geometry"=hex:01,02,03' \
    '; its note'
} >"$work/edited"
cp "$work/edited" "$settings"

xdotool key --delay 150 Right Right
quit_reader

show="$(cat "$settings")"
ours='^"\(FontAsciiBase\|LastPosition\|Flags\|Lesson\|Bookmarks\)"='
grep -v "$ours" "$settings" | cmp -s - "$work/edited" || fail "hand edits were not kept:"$'\n'"$show"
# Only what the run changed is written: the Article.
[ "$(grep -A5 '^"Program Path"=' "$settings" | grep -c "$ours")" -eq 1 ] ||
  fail "the reader's values are not in its key:"$'\n'"$show"
grep -qx '"Lesson"=dword:00000003' "$settings" || fail "no Lesson:"$'\n'"$show"
echo "PASS: the hand edits stand beside the reader's values"
