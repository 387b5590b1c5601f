#!/usr/bin/env bash
# Runs the built program as a user would: under a private X server and a private PulseAudio
# server, it opens a song named on the command line, clicks a note into the staff and checks
# that the title shows the modified mark and that the note reached the audio server.
#   user_session.sh <quavorn executable> <song file>
set -u

program=$1
song=$2
source "$(dirname "$0")/session_support.sh"
require_tools Xvfb xdotool pulseaudio pactl parec sox
start_x_server

start_audio_server
# Small fragments: what the server holds back from the recorder is lost when it stops.
nice -n -10 parec --latency-msec=20 -d cap.monitor --file-format=wav "$work/recorded.wav" &
started+=($!)

cp "$song" "$work/Tune.qvn"
nice -n -10 "$program" "$work/Tune.qvn" >"$work/program.log" 2>&1 &
started+=($!)

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quavorn - Tune$' | head -n1)
[ -n "$window" ] || fail "no window titled \"Quavorn - Tune\" appeared"
# The program opens its sound stream beside the window, just before the song opens; a note in the
# stream's first moments can miss the recorder while the sink starts up.
sink_running() { pactl list short sinks | grep -q "cap.*RUNNING"; }
wait_for 100 sink_running || fail "the program's sound stream never started"
sleep 0.2
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 960 ] || fail "the window is $WIDTH pixels wide, not 960"
menu=$((HEIGHT - 540))

# Column 5 of the staff, staff position 7; the clef margin is 110 pixels wide.
xdotool mousemove --window "$window" $((110 + 60 * 5 + 30)) $((menu + 50 + 313 - 15 * 7)) click 1
title_marked() { [ "$(xdotool getwindowname "$window")" = "Quavorn - Tune*" ]; }
wait_for 50 title_marked || fail "the title reads \"$(xdotool getwindowname "$window")\", not \"Quavorn - Tune*\""
echo "title after the click: $(xdotool getwindowname "$window")"

# The note rings for about a second; give the recorder time to take it. A column of volume 8
# sounds soft; with no sound at all the recording stays empty (amplitude 0).
sleep 2.5
stop_started

amplitude=$(sox "$work/recorded.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
echo "recorded maximum amplitude: $amplitude"
awk -v a="$amplitude" 'BEGIN { exit !(a > 0.0005) }' || fail "no sound reached the audio server"
echo "PASSED"
