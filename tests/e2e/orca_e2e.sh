#!/usr/bin/env bash
# The reader with the real Orca, its speech written to a file: at the start
# Orca says the Article's title and first line; after Page Down the new top
# line; after Right the next Article's title; after Ctrl+D Choose Section's
# first row.
#
#   orca_e2e.sh PATH_TO_KESTRO
set -uo pipefail
reader=$1
book="$(dirname "$0")/../../res/book"

source "$(dirname "$0")/private_bus.sh"
source "$(dirname "$0")/x_session.sh"
source "$(dirname "$0")/accessibility_session.sh"
source "$(dirname "$0")/speech_session.sh"
trap 'stop_orca; cleanup' EXIT

# The line at the page's caret, as AT-SPI gives it to Orca.
caret_line() {
  /usr/bin/python3 - <<'PY'
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
def walk(node, depth=0):
    if node is None or depth > 25: return
    yield node
    for i in range(node.get_child_count()): yield from walk(node.get_child_at_index(i), depth + 1)
desktop = Atspi.get_desktop(0)
apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
page = next(n for a in apps if a.get_name() == "kestro" for n in walk(a)
            if n.get_role() == Atspi.Role.DOCUMENT_FRAME)
line = Atspi.Text.get_text_at_offset(page, Atspi.Text.get_caret_offset(page), Atspi.TextBoundaryType.LINE_START)
print(" ".join(line.content.split()[1:4]))
PY
}

store_settings '"FontName"="Ezra SIL"' '"FontAsciiBase"=dword:000005d0'
start_orca
start_reader "$reader"
title=$(head -n1 "$book/article01.txt")
expect_spoken 20 "$title" 0 "Orca did not say the first Article's title at the start"
expect_spoken 20 "document" 0 "Orca did not say the page is a document"

before=$(said_lines)
xdotool key Next
top=$(caret_line 2>/dev/null) || fail "no line at the caret after Page Down"
[ -n "$top" ] || fail "the line at the caret after Page Down is empty"
expect_spoken 20 "$top" "$before" "Orca did not say the new top line ($top) after Page Down"

before=$(said_lines)
xdotool key Right
expect_spoken 20 "$(head -n1 "$book/article02.txt")" "$before" \
  "Orca did not say the next Article's title after Right"

# The first row of Choose Section is the first Article's entry.
before=$(said_lines)
xdotool key ctrl+d
expect_spoken 20 "Choose Section" "$before" "Orca did not say Choose Section after Ctrl+D"
expect_spoken 20 "$title" "$before" "Orca did not say Choose Section's first row"
xdotool key Escape
echo "PASS: Orca said the title, the new top line after Page Down, the next title after Right" \
  "and Choose Section's first row"
quit_reader
