"""The reader as an AT-SPI client (a screen reader) meets it.

Run by accessible_e2e.sh with the system's Python (for gi), the reader
already shown and active.

Walks the accessibility tree, presses keys with xdotool, reads the clipboard
with xclip, and exits non-zero with a message on the first fault.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TITLE = "Kestro (Vowels)"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def key(*keys):
    """Keys for the window in front (the reader, or its dialog or box)."""
    subprocess.run(["xdotool", "key", *keys], check=True)
    time.sleep(0.4)


def walk(node, depth=0):
    """Every object under node, itself first (children of closed menus too)."""
    if node is None or depth > 25:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def reader_app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "kestro":
            return app
    return None


def wait_for(what, find, seconds=10):
    """Polls find() until it gives something; fails naming `what`."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            found = find()
        except gi.repository.GLib.Error:
            found = None
        if found:
            return found
        time.sleep(0.2)
    fail(what)


def first(role, name=None, under=None):
    for node in walk(under or reader_app()):
        if node.get_role() == role and (name is None or node.get_name() == name):
            return node
    return None


def frame(name):
    return first(Atspi.Role.FRAME, name)


def document():
    main = frame(TITLE)
    return first(Atspi.Role.DOCUMENT_FRAME, under=main) if main else None


def words(text):
    return " ".join(text.split())


def clipboard_text():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"],
                          capture_output=True, check=False).stdout.decode("utf-8", "replace")


def line_at(node, offset):
    line = Atspi.Text.get_text_at_offset(node, offset, Atspi.TextBoundaryType.LINE_START)
    return line.content.strip("\n")


def lines_on_page(node):
    """The text of the lines drawn on the page (those with a place on screen)."""
    text = Atspi.Text.get_text(node, 0, -1)
    shown, start = [], 0
    for line in text.split("\n"):
        if line.strip():
            box = Atspi.Text.get_character_extents(node, start, Atspi.CoordType.SCREEN)
            if box.width > 0 and box.height > 0:
                shown.append((box.y, line))
        start += len(line) + 1
    return [line for _, line in sorted(shown)]


def check_window_and_bars():
    main = wait_for("no frame named " + TITLE + " on the accessibility bus", lambda: frame(TITLE))
    items = {node.get_name(): node for node in walk(main)
             if node.get_role() in (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM)}
    for name, keys in (("Choose Article", "Ctrl+D"), ("Copy", "Ctrl+C"), ("Exit", "Ctrl+Q"),
                       ("Search", "Alt+F3"), ("Next Article", "")):
        if name not in items:
            fail("no menu item named %r; the items are %s" % (name, sorted(items)))
        binding = Atspi.Action.get_key_binding(items[name], 0) if keys else ""
        if keys and keys not in binding:
            fail("menu item %r has key binding %r, not %s" % (name, binding, keys))
    tabbed = [name for name in items if "\t" in name or "Ctrl+" in name]
    if tabbed:
        fail("menu item names carry their shortcuts: %s" % tabbed)
    buttons = [node for node in walk(main) if node.get_role() == Atspi.Role.PUSH_BUTTON]
    unnamed = [node for node in buttons if not node.get_name()]
    if len(buttons) < 6 or unnamed:
        fail("%d buttons, %d of them unnamed" % (len(buttons), len(unnamed)))
    print("PASS: the frame, %d named menu items and %d named buttons" % (len(items), len(buttons)))


def check_page_text():
    page = wait_for("no document on the page", document)
    text = Atspi.Text.get_text(page, 0, -1)
    if Atspi.Text.get_character_count(page) != len(text) or len(text) < 200:
        fail("the page's text is %d characters: %r" % (len(text), text[:80]))
    if not page.get_name() or not words(text).startswith(words(page.get_name())):
        fail("the document is named %r, not by the title its text starts with: %r"
             % (page.get_name(), text[:60]))
    key("ctrl+c")
    copied = wait_for("Copy put no text on the clipboard", clipboard_text)
    if words(copied) != words(text):
        fail("the page's text differs from the copy:\n  page: %r\n  copy: %r"
             % (words(text)[:300], words(copied)[:300]))
    if Atspi.Text.get_caret_offset(page) != 0:
        fail("the caret is not at the start of the page")
    first_line = line_at(page, 0)
    if not first_line or first_line not in text.split("\n"):
        fail("the line at the caret is %r" % first_line)
    print("PASS: the page reads %d characters in reading order, as Copy has them" % len(text))
    return page


def check_page_down(page):
    before = lines_on_page(page)
    key("Next")
    caret = wait_for("Page Down did not move the caret",
                     lambda: Atspi.Text.get_caret_offset(page) or None)
    top = line_at(page, caret)
    after = lines_on_page(page)
    if not after or top != after[0]:
        fail("the line at the caret %r is not the page's top line %r" % (top, after[:1]))
    # A page less one display line: the old page's last line, or the one
    # after it when that was a paragraph's blank line.
    lines = Atspi.Text.get_text(page, 0, -1).split("\n")
    if not lines.index(before[0]) < lines.index(top) <= lines.index(before[-1]) + 1:
        fail("the new top line %r does not follow the old page %s" % (top, before))
    print("PASS: after Page Down the caret is on the new top line")


def marks(text):
    """The vowel points and other marks in text."""
    return sum(1 for c in text if "\u0591" <= c <= "\u05c7" and c not in "\u05be\u05c0")


def check_hide_points():
    """Ctrl+H: the menu item checked, the page's text letters only."""
    key("ctrl+h")
    wait_for("no checked Hide Vowel Points item after Ctrl+H", lambda: [
        node for node in walk(frame(TITLE)) if node.get_name() == "Hide Vowel Points"
        and node.get_state_set().contains(Atspi.StateType.CHECKED)])
    text = wait_for("the page still has points after Ctrl+H", lambda: (
        lambda t: t if t and marks(t) == 0 else None)(Atspi.Text.get_text(document(), 0, -1)))
    key("ctrl+h")
    wait_for("the page has no points after a second Ctrl+H",
             lambda: marks(Atspi.Text.get_text(document(), 0, -1)) > 0)
    print("PASS: Hide Vowel Points is checked and the page reads %d letters without points"
          % len(text))


def check_next_article(page):
    name = page.get_name()
    key("Right")
    new = wait_for("Right did not show a new document",
                   lambda: (lambda d: d if d and d.get_name() not in ("", name) else None)(document()))
    if Atspi.Text.get_caret_offset(new) != 0:
        fail("the new document's caret is not at its start")
    if not new.get_state_set().contains(Atspi.StateType.FOCUSED):
        fail("the new document does not have the focus")
    print("PASS: Right shows %r as a new, focused document" % new.get_name())


def check_choose_section():
    key("ctrl+d")
    dialog = wait_for("Ctrl+D opened no Choose Section dialog",
                      lambda: first(Atspi.Role.DIALOG, "Choose Section"))
    rows = wait_for("Choose Section shows no rows", lambda: [
        node for node in walk(dialog) if node.get_role() == Atspi.Role.LIST_ITEM])
    names = [row.get_name() for row in rows]
    if len(rows) < 12 or not all(names):
        fail("Choose Section has %d rows named %s" % (len(rows), names))
    focused = [row.get_name() for row in rows
               if row.get_state_set().contains(Atspi.StateType.FOCUSED)]
    if len(focused) != 1:
        fail("Choose Section has the focus on the rows %s" % focused)
    # Pressing a row is a tap on it: the last Article opens.
    before = document().get_name()
    Atspi.Action.do_action(rows[-1], 0)
    wait_for("pressing a row did not close Choose Section",
             lambda: not first(Atspi.Role.DIALOG, "Choose Section"))
    opened = wait_for("pressing a row did not open its Article",
                      lambda: (lambda d: d.get_name() if d and d.get_name() != before else None)(
                          document()))
    print("PASS: Choose Section lists %d named rows, the focus on %r; pressing %r opened %r"
          % (len(rows), focused[0], names[-1], opened))


def active_dialog(what):
    return wait_for(what, lambda: [
        node for node in walk(reader_app()) if node.get_role() == Atspi.Role.DIALOG
        and node.get_state_set().contains(Atspi.StateType.ACTIVE)])[0]


def check_font_and_about():
    key("ctrl+f")
    dialog = active_dialog("Ctrl+F opened no Choose Font dialog")
    radios = {node.get_name(): node.get_state_set().contains(Atspi.StateType.CHECKED)
              for node in walk(dialog) if node.get_role() == Atspi.Role.RADIO_BUTTON}
    if radios != {"224": False, "5D0": True}:
        fail("Choose Font's radio buttons are %s, not 224 and a checked 5D0" % radios)
    faces = [node.get_name() for node in walk(dialog) if node.get_role() == Atspi.Role.LIST_ITEM]
    if "Ezra SIL" not in faces:
        fail("Choose Font lists no Ezra SIL among %d items" % len(faces))
    lists = sorted(node.get_name() for node in walk(dialog) if node.get_role() == Atspi.Role.LIST)
    if lists != ["Font", "Size"]:
        fail("Choose Font's lists are named %s, not Font and Size" % lists)
    unnamed = ["%s in %s" % (node.get_role_name(), node.get_parent().get_role_name())
               for node in walk(dialog) if not node.get_name()
               and node.get_state_set().contains(Atspi.StateType.FOCUSABLE)]
    if unnamed:
        fail("Choose Font has unnamed focusable objects: %s" % unnamed)
    samples = [Atspi.Text.get_text(node, 0, -1) for node in walk(dialog)
               if node.get_role() == Atspi.Role.LABEL and node.get_name() == "Sample"]
    # The sample shows the alphabet from U+05D0 with the 5D0 encoding.
    if len(samples) != 1 or sorted(samples[0]) != [chr(0x5D0 + k) for k in range(27)]:
        fail("Choose Font's sample reads %s, not the 27 letters from U+05D0" % samples)
    key("Escape")
    wait_for("Escape did not close Choose Font", lambda: not first(Atspi.Role.DIALOG))
    key("F1")
    dialog = active_dialog("F1 opened no About box")
    links = [node for node in walk(dialog) if node.get_role() == Atspi.Role.LINK]
    labels = [node.get_name() for node in walk(dialog) if node.get_role() == Atspi.Role.LABEL]
    if len(links) != 1 or not links[0].get_name() or Atspi.Action.get_n_actions(links[0]) != 1:
        fail("the About box has the links %s" % [link.get_name() for link in links])
    if not any("1.84a" in label for label in labels):
        fail("the About box's labels %s do not give the version" % labels)
    link = links[0].get_name()
    key("Escape")
    wait_for("Escape did not close the About box", lambda: not first(Atspi.Role.DIALOG))
    print("PASS: Choose Font's radio buttons %s, lists %s and sample; the About box's link %r"
          % (radios, lists, link))


def check_not_found_alert():
    key("alt+F3")
    wait_for("Alt+F3 opened no search dialog", lambda: [
        node for node in walk(reader_app())
        if node.get_role() == Atspi.Role.DIALOG
        and node.get_state_set().contains(Atspi.StateType.ACTIVE)])
    field = wait_for("the search dialog has no editable text", lambda: [
        node for node in walk(reader_app()) if node.get_role() == Atspi.Role.TEXT
        and node.get_state_set().contains(Atspi.StateType.EDITABLE)])[0]
    # The on-screen keys: 27 letters and the space bar, pressable.
    keys = {node.get_name(): node for node in walk(reader_app())
            if node.get_role() == Atspi.Role.PUSH_BUTTON and len(node.get_name()) == 1
            or node.get_name() == "space"}
    if len(keys) != 28 or "\u05d0" not in keys or "space" not in keys:
        fail("the on-screen keys are %s" % sorted(keys))
    subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=True)
    Atspi.Action.do_action(keys["\u05d0"], 0)
    Atspi.Action.do_action(keys["\u05d1"], 0)
    wait_for("pressing the keys alef and bet put %r in the field"
             % Atspi.Text.get_text(field, 0, -1),
             lambda: Atspi.Text.get_text(field, 0, -1) == "\u05d0\u05d1")
    # Qof, qof, shin occur nowhere in the book; typed in reading order, the
    # field reads them in that order.
    word = "\u05e7\u05e7\u05e9"
    subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "80", word], check=True)
    wait_for("the search field reads %r, not %r" % (Atspi.Text.get_text(field, 0, -1), word),
             lambda: Atspi.Text.get_text(field, 0, -1) == word)
    key("Return")
    # The box is there once it is active (Enter then goes to it).
    alert = wait_for("no alert after a search without a hit", lambda: (
        lambda box: box if box and box.get_state_set().contains(Atspi.StateType.ACTIVE) else None)(
            first(Atspi.Role.ALERT)))
    texts = [node.get_name() for node in walk(alert)]
    if not any(t and "Not Found!" in t for t in texts):
        fail("the alert says %s, not Not Found!" % texts)
    buttons = [node.get_name() for node in walk(alert) if node.get_role() == Atspi.Role.PUSH_BUTTON]
    if not buttons or not all(buttons):
        fail("the alert's buttons are %s" % buttons)
    key("Return")
    wait_for("Enter did not close the Not Found! box", lambda: not first(Atspi.Role.ALERT))
    key("Escape")
    wait_for("Escape did not close the search dialog", lambda: not first(Atspi.Role.DIALOG))
    print("PASS: 28 named keys type into the search field, which reads in reading order;"
          " Not Found! is an alert with"
          " the buttons %s" % buttons)


check_window_and_bars()
page = check_page_text()
check_page_down(page)
check_hide_points()
check_next_article(page)
check_choose_section()
check_font_and_about()
check_not_found_alert()
