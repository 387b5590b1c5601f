#!/usr/bin/env bash
# Runs the built program as a user would: under a private X server and a private PulseAudio
# server, it opens a song named on the command line, clicks a note into the staff and checks
# that the title shows the modified mark and that the note reached the audio server.
#   user_session.sh <quavorn executable> <song file>
# Exit status 77 (skipped) only when a tool it needs is not installed.
set -u

program=$1
song=$2

for tool in Xvfb xdotool pulseaudio pactl parec sox; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/quavorn test installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
started=()
cleanup() {
  # Newest first: the program before the recorder before the servers.
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null
    wait "${started[i]}" 2>/dev/null
  done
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
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
started+=($!)
exec 3>&-
wait_for 100 test -s "$work/display" || fail "the X server did not start"
export DISPLAY=":$(head -n1 "$work/display")"

pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
  --load="module-null-sink sink_name=cap" --load="module-native-protocol-unix" >"$work/pulse.log" 2>&1 &
started+=($!)
wait_for 100 pactl info || fail "the PulseAudio server did not start"

parec -d cap.monitor --file-format=wav "$work/recorded.wav" &
started+=($!)

cp "$song" "$work/Tune.qvn"
"$program" "$work/Tune.qvn" >"$work/program.log" 2>&1 &
started+=($!)

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quavorn - Tune$' | head -n1)
[ -n "$window" ] || fail "no window titled \"Quavorn - Tune\" appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 960 ] || fail "the window is $WIDTH pixels wide, not 960"
menu=$((HEIGHT - 540))

# Column 5 of the staff, staff position 7; the clef margin is 110 pixels wide.
xdotool mousemove --window "$window" $((110 + 60 * 5 + 30)) $((menu + 50 + 313 - 15 * 7)) click 1
title_marked() { [ "$(xdotool getwindowname "$window")" = "Quavorn - Tune*" ]; }
wait_for 50 title_marked || fail "the title reads \"$(xdotool getwindowname "$window")\", not \"Quavorn - Tune*\""
echo "title after the click: $(xdotool getwindowname "$window")"

# The note rings for about a second; give the recorder time to take it.
sleep 1.5
for ((i = ${#started[@]} - 1; i >= 0; i--)); do
  kill "${started[i]}" 2>/dev/null
  wait "${started[i]}" 2>/dev/null
done
started=()

amplitude=$(sox "$work/recorded.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
echo "recorded maximum amplitude: $amplitude"
awk -v a="$amplitude" 'BEGIN { exit !(a > 0.001) }' || fail "no sound reached the audio server"
echo "PASSED"
