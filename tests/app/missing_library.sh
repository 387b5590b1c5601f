#!/usr/bin/env bash
# Starts a copy of the built program beside a synthesizer library it cannot use, under a
# private X server, and checks what the user gets: the exact message in a message box and on
# stderr, no main window, and exit status 1 once the box is answered.
#   missing_library.sh <quavorn executable> <unusable libfluidsynth.so.3>
set -u

program=$1
library=$2
message="The fluidsynth library cannot be found!"
source "$(dirname "$0")/session_support.sh"
require_tools Xvfb xdotool
start_x_server

# The program looks for the library in its own folder first, and for its pictures beside it.
mkdir -p "$work/bin"
cp "$program" "$work/bin/quavorn"
cp "$library" "$work/bin/libfluidsynth.so.3"
ln -s "$(cd "$(dirname "$program")/../Resources" && pwd)" "$work/Resources"

"$work/bin/quavorn" >"$work/program.log" 2>&1 &
pid=$!

box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quavorn$' | head -n1)
[ -n "$box" ] || { kill "$pid"; fail "no message box appeared"; }
xdotool search --onlyvisible --name '^Quavorn - ' >/dev/null && { kill "$pid"; fail "a main window appeared"; }
grep -qxF "$message" "$work/program.log" || { kill "$pid"; fail "stderr does not say \"$message\""; }

xdotool key --window "$box" Return
wait_for 100 sh -c "! kill -0 $pid" || { kill "$pid"; fail "the program did not end after the message"; }
wait "$pid"
status=$?
[ "$status" = 1 ] || fail "exit status $status, not 1"
echo "PASSED: \"$message\", exit status 1"
