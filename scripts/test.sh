#!/bin/sh
# Builds everything with the sanitizers on and runs every test.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh all
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug "$@"
