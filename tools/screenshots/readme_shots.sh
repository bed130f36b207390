#!/usr/bin/env bash
# Makes the README's pictures: the reader on a real X server of its own
# (Xvfb with openbox, as the end-to-end tests run it), driven with xdotool,
# each window taken with ImageMagick's import.
#
#   tools/screenshots/readme_shots.sh PATH_TO_KESTRO OUT_DIR
set -uo pipefail
reader=$(realpath "$1")
out=$(realpath -m "$2")
command -v import >/dev/null || { echo "needs ImageMagick's import (apt-get install imagemagick)"; exit 1; }
mkdir -p "$out"

source "$(dirname "$0")/../../tests/e2e/x_session.sh"

store_settings '"FontName"="David CLM"' \
  '"FontSize"=dword:00000012' \
  '"Bookmarks"=hex:03,00,07,00,00,00' \
  '"SearchString"=hex:7b,62,7a,00'

# Waits for a window titled $1 and takes it into $2.
take() {
  local shown
  shown=$(timeout 10 xdotool search --sync --onlyvisible --name "$1" | tail -n1)
  [ -n "$shown" ] || fail "no window $1"
  sleep 0.7
  import -window "$shown" "$out/$2" || fail "could not take $2"
}

start_reader "$reader"
take '^Kestro \(Vowels\)$' page.png
xdotool key ctrl+d
take '^Choose Section$' index.png
xdotool key Escape
sleep 0.5
xdotool key alt+F3
take '^Kestro \(Vowels\)$' search.png
xdotool key Escape
sleep 0.5
quit_reader
echo "pictures in $out"
