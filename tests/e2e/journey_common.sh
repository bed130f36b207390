# Sourced by the desktop sessions of the end-to-end scripts (x_session.sh,
# wayland_e2e.sh): a work folder that the exit clears, with the processes
# started into pids ended first; fail, wait_for and the settings file.

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Reports a failure with the reader's output (and the compositor's last
# lines, where the session runs one) and ends the script.
fail() {
  echo "FAIL: $*"
  [ -f "$work/reader.log" ] && sed 's/^/  reader: /' "$work/reader.log"
  [ -f "$work/sway.log" ] && tail -n 5 "$work/sway.log" | sed "s/^/  sway: /"
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local tries=$(($1 * 10)); shift
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# Writes the settings file ($settings) holding the product key with the
# value lines given.
store_settings() {
  mkdir -p "$(dirname "$settings")"
  printf '%s\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Lumarith\Kestro (Vowels)]' "$@" >"$settings"
}
