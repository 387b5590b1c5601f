#!/usr/bin/env bash
# Plays a song in the built program as a user would: under a private X server and a private
# PulseAudio server, it opens the song named on the command line, presses Play, records what
# reaches the audio server and checks that every note is heard, on the song's beat. With
# restart-server, the audio server is first stopped and started again while the window is open:
# the program must say once that it plays no sound, and play again by itself.
#   playback_session.sh <quavorn executable> <song file> <notes> <ms between notes> [restart-server]
set -u

program=$1
song=$2
notes=$3
interval=$4
restart=${5:-}
source "$(dirname "$0")/session_support.sh"
require_tools Xvfb xdotool pulseaudio pactl parec sox
start_x_server

start_audio_server
audio_server=${started[-1]}

cp "$song" "$work/Beat.qvn"
open_song Beat

if [ "$restart" = restart-server ]; then
  wait_for 100 program_stream || fail "the program's sound stream never started"
  kill "$audio_server"
  wait "$audio_server" 2>/dev/null
  lost="plays no sound until it is back"
  wait_for 50 grep -q "$lost" "$work/program.log" || fail "the program did not say that it plays no sound"
  notice=$(timeout 10 xdotool search --sync --onlyvisible --name '^Quavorn$' | head -n1)
  [ -n "$notice" ] || fail "no notice of the silence appeared beside the window"
  start_audio_server
  wait_for 100 program_stream || fail "the program's sound stream did not come back by itself"
  echo "the server was stopped and started again; the program's stream is back"
fi

start_recording "$work/recorded.wav"
sleep 0.5
click_tool_bar 80
# The song lasts its notes' time and a run-in of two beats; then the recorder gets a moment.
sleep "$(awk -v n="$notes" -v i="$interval" 'BEGIN { print (n + 2) * i / 1000 + 1.5 }')"
kill "$recorder"
wait "$recorder" 2>/dev/null
title=$(xdotool getwindowname "$window")
[ "$title" = "Quavorn - Beat" ] || fail "the title reads \"$title\": playing changed the song"

# Onsets: a sample above a tenth of the loudest after 100 ms below it. Dropouts: runs of exact
# digital silence of 2 ms or more in the first 80 ms of a note, where the sound never rests; a
# busy machine may cause one now and then, more is a fault.
sox "$work/recorded.wav" -t dat -c 1 "$work/recorded.dat" 2>/dev/null || fail "sox could not read the recording"
awk -v want="$notes" -v interval="$interval" -v slack=100 -v typical=30 -v dropouts_allowed=3 '
  !/^;/ { t[n] = $1; v = $2 < 0 ? -$2 : $2; a[n++] = v; if (v > peak) peak = v }
  END {
    if (peak < 0.001) { print "FAILED: the recording is silent"; exit 1 }
    last = -1
    for (i = 0; i < n; i++) {
      if (a[i] <= peak / 10) continue
      if (last < 0 || t[i] - last > 0.1) { onsetAt[count] = i; onset[count++] = t[i] }
      last = t[i]
    }
    dropouts = 0
    for (k = 0; k < count; k++) {
      run = 0
      for (i = onsetAt[k]; i < n && t[i] - onset[k] < 0.08; i++) {
        if (a[i] == 0) { run++; continue }
        if (run >= 88) dropouts++
        run = 0
      }
      if (run >= 88) dropouts++
    }
    printf "peak %.3f, %d onsets heard, %d expected, %d dropouts (allowed %d)\n", peak, count, want, dropouts, dropouts_allowed
    if (dropouts > dropouts_allowed) { print "FAILED: the sound dropped out"; exit 1 }
    if (count != want) { print "FAILED: the notes heard are not the notes played"; exit 1 }
    # Every interval within a loose bound (a busy machine delays a buffer now and then), and
    # the median one close: the tempo itself is right.
    worst = 0
    for (k = 1; k < count; k++) {
      e[k] = (onset[k] - onset[k - 1]) * 1000 - interval
      d = e[k] < 0 ? -e[k] : e[k]
      if (d > worst) worst = d
    }
    for (k = 1; k < count; k++)
      for (j = k + 1; j < count; j++)
        if (e[j] < e[k]) { x = e[k]; e[k] = e[j]; e[j] = x }
    median = e[int(count / 2)]
    printf "intervals: largest error %.2f ms (allowed %d), median error %.2f ms (allowed %d)\n", worst, slack, median, typical
    exit !(worst <= slack && median <= typical && median >= -typical)
  }' "$work/recorded.dat" || fail "the notes were not on the beat"
if [ "$restart" = restart-server ]; then
  said=$(grep -c "$lost" "$work/program.log")
  [ "$said" = 1 ] || fail "the silence was told $said times, not once"
fi
stop_started
echo "PASSED"
