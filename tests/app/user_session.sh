#!/usr/bin/env bash
# Runs the built program as a user would: under a private X server and a private PulseAudio
# server, it opens a song named on the command line, clicks a note into the staff and checks
# that the title shows the modified mark and that the note reached the audio server; then,
# after a silence, that another note clicked is heard too.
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
recorder=$!
started+=($recorder)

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
kill "$recorder"
wait "$recorder" 2>/dev/null

heard "$work/recorded.wav" || fail "no sound reached the audio server"

# After some silence the output rests; the next note clicked wakes it and is heard.
sleep 3
nice -n -10 parec --latency-msec=20 -d cap.monitor --file-format=wav "$work/after-rest.wav" &
recorder=$!
started+=($recorder)
sleep 0.5
xdotool mousemove --window "$window" $((110 + 60 * 6 + 30)) $((menu + 50 + 313 - 15 * 7)) click 1
sleep 2

# Ctrl+Q on an untouched song quits at once, with exit status 0; a sanitized build checks for
# leaks on the way out, setting aside what the system's libraries keep for the whole process.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../support" && pwd)/lsan.supp" \
  "$program" >"$work/quit.log" 2>&1 &
quitting=$!
started+=($quitting)
untitled=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quavorn - Untitled$' | head -n1)
[ -n "$untitled" ] || fail "no window titled \"Quavorn - Untitled\" appeared"
xdotool windowfocus --sync "$untitled" key ctrl+q
wait_for 100 eval '! kill -0 $quitting' || fail "Ctrl+Q did not end the program"
wait "$quitting"
status=$?
[ "$status" = 0 ] || { sed 's/^/  quit: /' "$work/quit.log"; fail "the program quit with exit status $status"; }
echo "Ctrl+Q: exit status 0"
stop_started
heard "$work/after-rest.wav" || fail "a note clicked after a silence was not heard"
echo "PASSED"
