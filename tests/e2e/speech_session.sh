# Sourced after accessibility_session.sh by the Orca journey: a speech
# service of its own that writes each utterance as a line to $spoken (a
# generic output module, no audio), and helpers to start Orca and wait for
# what it says.

command -v orca >/dev/null || fail "orca is not installed (scripts/setup.sh)"
command -v speech-dispatcher >/dev/null || fail "speech-dispatcher is not installed (scripts/setup.sh)"

spoken="$work/spoken.txt"
: >"$spoken"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules"
# libao's null driver: without an audio device the service gives up.
echo "default_driver=null" >"$HOME/.libao"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "libao"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
LanguageDefaultModule "en" "file"
LanguageDefaultModule "he" "file"
CONF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/file.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $spoken"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "he" "he" "utf-8"
AddVoice "en" "MALE1" "file"
AddVoice "he" "MALE1" "file"
CONF

# Starts Orca (orca_pid) and waits until it speaks. Orca runs once per user:
# while another one runs (another session's), it waits for its turn rather
# than end that one.
start_orca() {
  local tries=30
  while :; do
    orca --disable=braille --disable=mouse-review >"$work/orca.log" 2>&1 &
    orca_pid=$!
    pids+=("$orca_pid")
    wait_for 30 sh -c "test -s '$spoken' || ! kill -0 $orca_pid" || break
    kill -0 "$orca_pid" 2>/dev/null && break
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || break
    sleep 2
  done
  test -s "$spoken" || fail "Orca said nothing at its start:"$'\n'"$(tail -5 "$work/orca.log")"
}

# Orca may ignore SIGTERM: ends it by its process id.
stop_orca() { kill -KILL "$orca_pid" 2>/dev/null; }

# Whether Orca said the text $1 after line $2 of what it said, blind to the
# order of the marks (speech normalises it) and to spacing.
said_after() {
  python3 - "$spoken" "$2" "$1" <<'PY'
import sys, unicodedata
def plain(text):
    return " ".join("".join(c for c in unicodedata.normalize("NFD", text)
                            if not unicodedata.combining(c)).split())
said = open(sys.argv[1], encoding="utf-8", errors="replace").read().splitlines()[int(sys.argv[2]):]
sys.exit(0 if plain(sys.argv[3]) in plain(" ".join(said)) else 1)
PY
}

# Waits up to $1 seconds until Orca has said the text $2 after line $3 of
# what it said (0: ever); else fails with the message $4.
expect_spoken() {
  wait_for "$1" said_after "$2" "$3" ||
    fail "$4; Orca said:"$'\n'"$(tail -n +$(($3 + 1)) "$spoken" | tail -20)"
}
said_lines() { wc -l <"$spoken"; }
