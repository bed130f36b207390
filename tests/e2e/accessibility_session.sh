# Sourced after x_session.sh by the screen reader journeys: checks that the
# session bus and the AT-SPI tools are there (they fail, not skip, where
# Xvfb is) and makes the reader show itself on the accessibility bus.

command -v dbus-run-session >/dev/null || fail "dbus-run-session is not installed (scripts/setup.sh)"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no private session bus"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  fail "python3-gi with gir1.2-atspi-2.0 is not installed (scripts/setup.sh)"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The accessibility bus runs before the reader starts, as on a desktop.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
  >/dev/null 2>&1 || fail "the accessibility bus does not start (at-spi2-core, scripts/setup.sh)"
