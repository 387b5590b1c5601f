#!/usr/bin/env bash
# A busy machine and a small server buffer: the program's sound output rests after its silence,
# then an instrument is clicked in the instrument bar, round after round. Each time the window
# must answer a window manager's ping within 2 s, and the note must be heard.
#   rest_wake_session.sh <quavorn executable> <ping helper> <rounds>
set -u

program=$1
ping=$2
rounds=$3
source "$(dirname "$0")/session_support.sh"
require_tools Xvfb xdotool pulseaudio pactl parec sox
start_x_server

start_audio_server
# As a desktop user runs it: without the right to real-time priority or a raised nice value,
# which a root test run would otherwise have.
unprivileged=()
[ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && unprivileged=(setpriv --bounding-set -sys_nice --inh-caps -sys_nice)
PULSE_LATENCY_MSEC=5 "${unprivileged[@]}" "$program" >"$work/program.log" 2>&1 &
started+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quavorn - Untitled$' | head -n1)
[ -n "$window" ] || fail "no window titled \"Quavorn - Untitled\" appeared"
wait_for 100 program_stream || fail "the program's sound stream never started"
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 540))

# Twice as many busy loops as cores, at the ordinary priority.
for ((i = 0; i < 2 * $(nproc); i++)); do
  sh -c 'while :; do :; done' &
  started+=($!)
done

# The bar's boxes are 22 pixels apart from x = 4; right of the selected instrument's wider slot
# they start at x = 16. The first instrument is selected at start; clicks take turns between
# the third (which selects it) and the first.
for ((round = 1; round <= rounds; round++)); do
  # The output rests 3 s after its last sound.
  wait_for 150 program_stream_rests || fail "round $round: the sound output never rested"
  nice -n -10 parec --latency-msec=20 -d cap.monitor --file-format=wav "$work/round$round.wav" &
  recorder=$!
  started+=($recorder)
  sleep 0.5
  x=$((round % 2 == 1 ? 16 + 22 * 2 + 11 : 4 + 11))
  xdotool mousemove --window "$window" $x $((menu + 24)) click 1
  "$ping" "$window" 2000 || fail "round $round: the window did not answer a ping within 2 s"
  sleep 1.5
  kill "$recorder"
  wait "$recorder" 2>/dev/null
  heard "$work/round$round.wav" || fail "round $round: the clicked instrument was not heard"
  echo "round $round: the window answered and the note was heard"
done
stop_started
echo "PASSED"
