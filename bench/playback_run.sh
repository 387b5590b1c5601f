#!/usr/bin/env bash
# One measured run for bench_playback, under a private X server and PulseAudio server as the
# program-run tests use; prints "name value" lines for the benchmark to read.
#   playback_run.sh <kind> <player> <file> <seconds> <busy loops> <server buffer ms or 0> <recording>
# kind: play (press Play in the program, or the command-line player plays the MIDI file),
#       idle (the window open, nothing played), preview (a note clicked into the staff, or a
#       noteon typed to the player's shell; needs <first-sound>, a program that prints the
#       time the sound reaches the server).
# player: the built program; "fluidsynth:<period frames>:<SoundFont>" for the floor; or
#         "synth:<command>", a command that plays a note for each line "noteon ..." it reads.
# ADD_SOUNDFONT=<file> ADD_AFTER=<seconds>: while the program plays, SoundFonts > Add SoundFont
# of that file, chosen in the file dialog; prints how long the program held the file open
# (add_ms) and whether the SoundFonts folder then holds it (added).
set -u
kind=$1
player=$2
file=$3
seconds=$4
busy=$5
buffer=$6
recording=$7
first_sound=${FIRST_SOUND:-}
source "$(dirname "$0")/../tests/app/session_support.sh"
require_tools Xvfb xdotool pulseaudio pactl parec fluidsynth
start_x_server
start_audio_server
# The stream's buffer is the one under test; the recorder keeps its own.
if [ "$buffer" -gt 0 ]; then export PULSE_LATENCY_MSEC=$buffer; else unset PULSE_LATENCY_MSEC; fi

# SoundFonts > Add SoundFont by the keyboard (Alt+F opens File, two menus right, up from the
# first item to the last), the file typed into Qt's file dialog.
add_soundfont() {
  local file=$1 folder="$XDG_DATA_HOME/Quavorn/SoundFonts" name
  name=$(basename "$file")
  xdotool windowfocus --sync "$window" key alt+f Right Right Up Return
  local dialog
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Add SoundFont$' | head -n1)
  [ -n "$dialog" ] || fail "no file dialog titled \"Add SoundFont\" appeared"
  xdotool windowfocus --sync "$dialog" type --delay 5 "$file"
  local chosen seen=0 last
  chosen=$(now_ms)
  last=$chosen
  xdotool key Return
  # Done once the program has held neither the chosen file nor anything in the folder open
  # for 300 ms.
  while (($(now_ms) - chosen < 60000)); do
    if ls -l "/proc/$pid/fd" 2>/dev/null | grep -q -F -e "$file" -e "$folder/"; then
      seen=1
      last=$(now_ms)
    elif [ $seen = 1 ] && (($(now_ms) - last >= 300)); then
      break
    fi
    sleep 0.01
  done
  echo "add_ms $((last - chosen))"
  echo "added $([ -f "$folder/$name" ] && echo 1 || echo 0)"
}

# utime + stime of every thread of the process, in milliseconds.
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) * 1000 / hz }' "/proc/$1/stat"; }
now_ms() { date +%s%3N; }

case $player in
fluidsynth:* | synth:*)
  if [ "${player%%:*}" = fluidsynth ]; then
    IFS=: read -r _ period soundfont <<<"$player"
    midi=$file
    [ "$kind" = play ] || midi=
    command=(fluidsynth -a pulseaudio -z "$period" -c 8 -r 44100 -g 0.4 "$soundfont" $midi)
  else
    read -r -a command <<<"${player#synth:}"
  fi
  # The shell reads its commands from a pipe held open for the run.
  mkfifo "$work/shell"
  launch() {
    "${command[@]}" <"$work/shell" >/dev/null 2>&1 &
    pid=$!
    started+=($pid)
    exec 4>"$work/shell"
  }
  if [ "$kind" = play ]; then
    # The file plays from the player's start.
    pid=
    press() { launch; }
  else
    launch
    sleep 1
    press() { echo "noteon 13 47 100" >&4; }
  fi
  ;;
*)
  cp "$file" "$work/Beat.qvn"
  "$player" "$work/Beat.qvn" >"$work/program.log" 2>&1 &
  pid=$!
  started+=($pid)
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quavorn - Beat$' | head -n1)
  [ -n "$window" ] || fail "no window titled \"Quavorn - Beat\" appeared"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  menu=$((HEIGHT - 540))
  sleep 0.5
  # Play in the tool bar; a note at column 5, staff position 7.
  if [ "$kind" = play ]; then
    press() { xdotool mousemove --window "$window" 80 $((menu + 427 + 40)) click 1; }
  else
    # The pointer is there before the time starts.
    xdotool mousemove --window "$window" $((110 + 60 * 5 + 30)) $((menu + 50 + 313 - 15 * 7))
    # The time counts xdotool's own start, tens of milliseconds on a busy machine.
    press() { xdotool click 1; }
  fi
  ;;
esac

loops=()
for ((i = 0; i < busy; i++)); do
  sh -c 'while :; do :; done' &
  loops+=($!)
  started+=($!)
done
echo "load $(cut -d' ' -f1 /proc/loadavg)"

case $kind in
play)
  PULSE_LATENCY_MSEC=150 parec -d cap.monitor --raw --format=s16le --channels=1 --rate=44100 >"$recording" &
  started+=($!)
  sleep 0.5
  before=0
  [ -n "$pid" ] && before=$(cpu_ms "$pid")
  start=$(now_ms)
  press
  if [ -n "${ADD_SOUNDFONT:-}" ]; then
    sleep "${ADD_AFTER:-2}"
    add_soundfont "$ADD_SOUNDFONT"
  fi
  sleep "$(awk -v s="$seconds" -v e="$(($(now_ms) - start))" 'BEGIN { r = s - e / 1000; print (r > 0 ? r : 0) }')"
  echo "cpu_ms $(awk -v a="$(cpu_ms "$pid")" -v b="$before" 'BEGIN { print a - b }')"
  echo "wall_ms $(($(now_ms) - start))"
  echo "buffer_ms $(pactl list sink-inputs | awk '/Buffer Latency/ { print $3 / 1000; exit }')"
  sleep 1.5
  ;;
idle)
  # Past the time an idle output takes to rest.
  sleep 4
  before=$(cpu_ms "$pid")
  start=$(now_ms)
  sleep "$seconds"
  echo "cpu_ms $(awk -v a="$(cpu_ms "$pid")" -v b="$before" 'BEGIN { print a - b }')"
  echo "wall_ms $(($(now_ms) - start))"
  ;;
preview)
  [ -n "$first_sound" ] || fail "FIRST_SOUND names no program"
  # Rested first (the window open a while), then awake (a second note soon after).
  for state in rested awake; do
    [ $state = rested ] && sleep 4 || sleep 1
    rm -f "$work/sound"
    mkfifo "$work/sound"
    $first_sound <"$work/sound" >"$work/heard" &
    listener=$!
    parec -d cap.monitor --latency-msec=2 --raw --format=s16le --channels=1 --rate=44100 >"$work/sound" &
    recorder=$!
    sleep 0.5
    pressed=$(date +%s%N)
    press
    wait_for 30 test -s "$work/heard"
    echo "${state}_ms $(awk -v p="$pressed" '{ print ($1 - p) / 1e6 }' "$work/heard")"
    kill $recorder 2>/dev/null
    wait $recorder $listener 2>/dev/null
    rm -f "$work/heard"
  done
  ;;
esac
stop_started
