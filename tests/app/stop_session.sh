#!/usr/bin/env bash
# Stops a melody in the built program as a user would: under a private X server and a private
# PulseAudio server, it opens the song named on the command line, presses Play, then mid-song
# clicks Stop ("stop") or presses Ctrl+N for a new song ("new"), and checks that the recorded
# sound falls silent: 1.0 to 1.5 s later at least 60 dB under the playing level. A SoundFont file
# given last plays the song instead of the one it names.
#   stop_session.sh <quavorn executable> <song file> stop|new [SoundFont file]
set -u

program=$1
song=$2
how=$3
soundfont=${4:-}
source "$(dirname "$0")/session_support.sh"
require_tools Xvfb xdotool pulseaudio pactl parec sox
start_x_server

start_audio_server

cp "$song" "$work/Melody.qvn"
if [ -n "$soundfont" ]; then
  mkdir -p "$XDG_DATA_HOME/Quavorn/SoundFonts"
  ln -s "$(realpath "$soundfont")" "$XDG_DATA_HOME/Quavorn/SoundFonts/"
  sed -i "s/soundfont=\"[^\"]*\"/soundfont=\"$(basename "$soundfont" .sf2)\"/" "$work/Melody.qvn"
fi
open_song Melody
start_recording "$work/recorded.wav"
sleep 0.5
click_tool_bar 80
played=$(date +%s.%N)
sleep 2.5
if [ "$how" = new ]; then
  xdotool windowfocus --sync "$window" key ctrl+n
  expected="Quavorn - Untitled"
else
  click_tool_bar 35
  expected="Quavorn - Melody"
fi
stopped=$(date +%s.%N)
sleep 3
kill "$recorder"
wait "$recorder" 2>/dev/null
title=$(xdotool getwindowname "$window")
[ "$title" = "$expected" ] || fail "the title reads \"$title\", not \"$expected\""

# The first column sounds 110 / 60 steps of 200 ms after Play (the character's run from the
# clef); the recording's first onset places Play, and Stop follows it as the clicks did, within
# the tenth of a second or so that a click takes to reach the program.
sox "$work/recorded.wav" -t dat -c 1 "$work/recorded.dat" 2>/dev/null || fail "sox could not read the recording"
awk -v after_play="$(awk -v p="$played" -v s="$stopped" 'BEGIN { print s - p }')" -v run_in=0.367 '
  !/^;/ { t[n] = $1; v = $2 < 0 ? -$2 : $2; a[n++] = v; if (v > peak) peak = v }
  END {
    if (peak < 0.001) { print "FAILED: the recording is silent"; exit 1 }
    for (i = 0; i < n && a[i] <= peak / 10; i++) {}
    stop = t[i] - run_in + after_play
    if (stop + 1.5 > t[n - 1]) { printf "FAILED: the recording ends %.3f s after Stop\n", t[n - 1] - stop; exit 1 }
    for (i = 0; i < n; i++) {
      if (t[i] >= stop - 0.5 && t[i] < stop) { playing += a[i] * a[i]; np++ }
      if (t[i] >= stop + 1.0 && t[i] < stop + 1.5) { after += a[i] * a[i]; na++ }
      if (t[i] >= stop + 1.0 && t[i] < stop + 1.1) { second += a[i] * a[i]; ns++ }
    }
    playing = sqrt(playing / np)
    after = sqrt(after / na)
    second = sqrt(second / ns)
    under = after > 0 ? 20 * log(playing / after) / log(10) : 999
    printf "Stop %.3f s into the recording: playing level %.5f; after Stop, from 1.0 s for 100 ms %.3g, from 1.0 to 1.5 s %.3g, %.1f dB under\n", stop, playing, second, after, under
    if (playing < 0.001) { print "FAILED: the song was not playing at Stop"; exit 1 }
    exit !(under >= 60)
  }' "$work/recorded.dat" || fail "the song still sounds after $how"
stop_started
echo "PASSED"
