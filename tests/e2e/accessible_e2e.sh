#!/usr/bin/env bash
# The reader as a screen reader meets it, through AT-SPI on a private session
# bus: the frame and its named menu items and buttons, the page as a document
# whose text is what Copy puts on the clipboard, the caret on the new top
# line after Page Down, a new document after Right, Choose Section's rows,
# the search field and the Not Found! alert (accessible_journey.py).
#
#   accessible_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1

source "$(dirname "$0")/private_bus.sh"
source "$(dirname "$0")/x_session.sh"
source "$(dirname "$0")/accessibility_session.sh"

store_settings '"FontName"="Ezra SIL"' '"FontAsciiBase"=dword:000005d0'
start_reader "$reader"
PYTHONUNBUFFERED=1 /usr/bin/python3 "$(dirname "$0")/accessible_journey.py" || fail "the AT-SPI journey failed"
quit_reader
