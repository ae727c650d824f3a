#!/bin/sh
# Builds the game (release, without the tests and tools) and starts it in a window. Extra
# arguments go to the game.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh play
mkdir -p build/play
log=build/play/build.log
cmake --preset play >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
# The build's many lines go to the log; the terminal gets one line that counts up.
cmake --build --preset play >>"$log" 2>&1 &
build=$!
if [ -t 1 ]; then
  while kill -0 "$build" 2>/dev/null; do
    step=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 1)
    printf '\rBuilding the game %s ' "$step"
    sleep 1
  done
else
  echo "Building the game (the log is in $log)"
fi
if ! wait "$build"; then
  [ -t 1 ] && echo
  grep -A 12 -m 5 'error\|FAILED' "$log" >&2 || tail -n 30 "$log" >&2
  echo "The build failed; the whole log is in $log" >&2
  exit 1
fi
[ -t 1 ] && printf '\r\033[K'
exec build/play/app/solitaire --res res "$@"
