#!/usr/bin/env bash
# Runs the built program as a file manager does, with a song file on the command line, under a
# private X server: a song with channel programs of its own, saved at once with Ctrl+S, is the
# same file afterwards; a file that does not exist is reported in a box over the window, and on
# stderr.
#   handed_document_session.sh <quavorn executable>
set -u

program=$1
source "$(dirname "$0")/session_support.sh"
require_tools Xvfb xdotool
start_x_server

# Every channel on another preset of the default SoundFont than its own, as the program writes it.
song="$work/Custom.qvn"
{
  printf '<?xml version="1.0" encoding="utf-8" standalone="yes"?>\n\n'
  printf '<QuavornSong tempo="300" soundfont="|custom|" measure="4">\n  <channelconfig>\n'
  for channel in $(seq 0 18); do
    printf '    <channel number="%d" sfont="TumboOriginal" bank="0" preset="%d" />\n' "$channel" $((18 - channel))
  done
  printf '  </channelconfig>\n\n  <chord volume="8">\n    <tumbo>+Ac</tumbo>\n  </chord>\n'
  for column in $(seq 1 13); do printf '  <chord volume="8">\n  </chord>\n'; done
  printf '</QuavornSong>\n'
} >"$song"
cp "$song" "$work/original.qvn"
inode=$(stat -c %i "$song")

"$program" "$song" >"$work/program.log" 2>&1 &
pid=$!
# Stopped here before the next run; the others at exit.
stop_program() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quavorn - Custom$' | head -n1)
[ -n "$window" ] || { stop_program; fail "no window titled \"Quavorn - Custom\" appeared"; }
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
# A save replaces the file.
saved() { [ "$(stat -c %i "$song")" != "$inode" ]; }
wait_for 100 saved || { stop_program; fail "Ctrl+S did not save the song"; }
stop_program
cmp "$work/original.qvn" "$song" || fail "the saved song differs: $(diff "$work/original.qvn" "$song" | head -n5)"

missing="$work/Missing.qvn"
"$program" "$missing" >"$work/program.log" 2>&1 &
started+=($!)
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open$' | head -n1)
[ -n "$box" ] || fail "no box titled \"Open\" appeared for a song that does not exist"
grep -qxF "Quavorn: $missing is not a file; nothing was opened." "$work/program.log" ||
  fail "stderr does not say that $missing is not a file"
echo "PASSED: a custom song saved at once is unchanged; a missing song is reported in the window"
