#!/bin/sh
# Builds the game (release) and starts it in a window. Extra arguments go to the game.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target solitaire
exec build/release/app/solitaire --res res "$@"
