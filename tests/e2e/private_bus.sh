# Sourced first by the screen reader journeys: runs the journey again on a
# session bus of its own, which starts the accessibility bus on demand.
# That bus puts its socket into the runtime folder the session bus started
# with, else into ~/.cache/at-spi/bus: one path for every session of the
# user, which a journey running beside another (or another person's) takes
# over, so that AT-SPI clients started later meet the wrong bus or none. Each
# run gets a runtime folder of its own, removed when it ends.
if [ -z "${KESTRO_PRIVATE_BUS:-}" ] && command -v dbus-run-session >/dev/null; then
  bus_runtime=$(mktemp -d)
  env KESTRO_PRIVATE_BUS=1 XDG_RUNTIME_DIR="$bus_runtime" dbus-run-session -- bash "$0" "$@"
  status=$?
  rm -rf "$bus_runtime"
  exit "$status"
fi
