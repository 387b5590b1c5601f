#!/usr/bin/env bash
# Starts a copy of the built program beside a synthesizer library it cannot use, under a
# private X server, and checks what the user gets: the exact message in a message box and on
# stderr, no main window, and exit status 1 once the box is answered.
#   missing_library.sh <quavorn executable> <unusable libfluidsynth.so.3>
# Exit status 77 (skipped) only when a tool it needs is not installed.
set -u

program=$1
library=$2
message="The fluidsynth library cannot be found!"

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/quavorn test installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
started=()
cleanup() {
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
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/bin"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
export ASAN_OPTIONS=detect_leaks=0

# The program looks for the library in its own folder first, and for its pictures beside it.
cp "$program" "$work/bin/quavorn"
cp "$library" "$work/bin/libfluidsynth.so.3"
ln -s "$(cd "$(dirname "$program")/../Resources" && pwd)" "$work/Resources"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
started+=($!)
exec 3>&-
wait_for 100 test -s "$work/display" || fail "the X server did not start"
export DISPLAY=":$(head -n1 "$work/display")"

"$work/bin/quavorn" >"$work/program.log" 2>&1 &
pid=$!
started+=($pid)

box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quavorn$' | head -n1)
[ -n "$box" ] || fail "no message box appeared"
xdotool search --onlyvisible --name '^Quavorn - ' >/dev/null && fail "a main window appeared"
grep -qxF "$message" "$work/program.log" || fail "stderr does not say \"$message\""

xdotool key --window "$box" Return
for ((t = 0; t < 100; t++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
wait "$pid"
status=$?
unset 'started[${#started[@]}-1]'
[ "$status" = 1 ] || fail "exit status $status, not 1"
echo "PASSED: \"$message\", exit status 1"
