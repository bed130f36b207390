# Sourced after x_session.sh by the screen reader journeys: checks that the
# session bus and the AT-SPI tools are there (they fail, not skip, where
# Xvfb is) and makes the reader show itself on the accessibility bus.

command -v dbus-run-session >/dev/null || fail "dbus-run-session is not installed (scripts/setup.sh)"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no private session bus"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  fail "python3-gi with gir1.2-atspi-2.0 is not installed (scripts/setup.sh)"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The accessibility bus and its registry run before the reader starts, as on
# a desktop (a busy machine may take a while to start them).
a11y_bus=$(dbus-send --session --print-reply=literal --reply-timeout=20000 --dest=org.a11y.Bus \
  /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')
[ -n "$a11y_bus" ] || fail "the accessibility bus does not start (at-spi2-core, scripts/setup.sh)"
wait_for 30 dbus-send --bus="$a11y_bus" --print-reply --reply-timeout=5000 \
  --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
  org.freedesktop.DBus.Properties.Get string:org.a11y.atspi.Accessible string:ChildCount ||
  fail "the accessibility registry does not answer"
