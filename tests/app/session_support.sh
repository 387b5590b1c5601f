# What the scripts that run the built program share; sourced, not run.
# A fresh home and data folder, the processes it starts (stopped, newest first, at exit), and a
# private X server.

# Exit status 77 (skipped) only when a tool is not installed.
require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/quavorn test installs it)"
      exit 77
    fi
  done
}

work=$(mktemp -d)
started=()

stop_started() {
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null
    wait "${started[i]}" 2>/dev/null
  done
  started=()
}

cleanup() {
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  [ -f "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log"
  exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((t = 0; t < tenths; t++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# A run ended by a signal leaves Qt's and the X libraries' caches behind; they are no leak.
export ASAN_OPTIONS=detect_leaks=0

# The X server picks a free display and names it on the descriptor.
start_x_server() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  started+=($!)
  exec 3>&-
  wait_for 100 test -s "$work/display" || fail "the X server did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# A private PulseAudio server with a null sink "cap" whose monitor the tests record. The machine
# may be busy with other work: the server runs before it where it may, and keeps 150 ms of each
# stream in hand, so that a buffer that comes late is not a gap in the recording. Latency moves
# every sound alike.
start_audio_server() {
  export PULSE_LATENCY_MSEC=150
  pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --high-priority=yes --realtime=yes \
    --load="module-null-sink sink_name=cap" --load="module-native-protocol-unix" >"$work/pulse.log" 2>&1 &
  started+=($!)
  wait_for 100 pactl info || fail "the PulseAudio server did not start"
}

# Whether a recording holds sound: its loudest sample is above silence. A soft column volume
# still records far louder; nothing at all records 0.
heard() {
  amplitude=$(sox "$1" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
  echo "recorded maximum amplitude: $amplitude"
  awk -v a="$amplitude" 'BEGIN { exit !(a > 0.0005) }'
}

# Whether the program's sound stream is on the server now, and whether it rests (corked).
program_stream() { pactl list short sink-inputs | grep -q .; }
program_stream_rests() { pactl list sink-inputs | grep -q "Corked: yes"; }

# Runs $program on $work/<name>.qvn and waits for its window: sets window, and menu, the height
# of its menu bar.
open_song() {
  nice -n -10 "$program" "$work/$1.qvn" >"$work/program.log" 2>&1 &
  started+=($!)
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Quavorn - $1\$" | head -n1)
  [ -n "$window" ] || fail "no window titled \"Quavorn - $1\" appeared"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  menu=$((HEIGHT - 540))
}

# Records what reaches the audio server into the file named; sets recorder.
start_recording() {
  nice -n -10 parec -d cap.monitor --file-format=wav "$1" &
  recorder=$!
  started+=($recorder)
}

# A click at x on the tool bar's buttons (Stop 20, Play 72, Loop 115), at the window's row 427.
click_tool_bar() {
  xdotool mousemove --window "$window" "$1" $((menu + 427 + 40)) click 1
}
