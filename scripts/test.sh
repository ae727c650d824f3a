#!/bin/sh
# Builds everything with the sanitizers on, twice (GCC; clang, which also checks float to
# int casts), and runs every test under each; then runs each fuzz target briefly and the
# store's kill check at scale. Arguments go to ctest.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh all
for preset in debug debug-clang; do
  echo "== $preset"
  cmake --preset $preset >/dev/null
  cmake --build --preset $preset
  ctest --preset $preset "$@"
done
echo "== fuzz"
scripts/fuzz.sh 30
echo "== store kills"
build/debug/tools/storekill/store_kill 1000
echo "every test, fuzz run and kill check passed"
