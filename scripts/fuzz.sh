#!/bin/sh
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for SECONDS (default 30) from its seed corpus in fuzz/corpus/. New inputs are
# kept in build/fuzz/corpus/, a failing input in build/fuzz/artifacts/. A long run:
#   scripts/fuzz.sh 600            every target ten minutes, one after the other
#   scripts/fuzz.sh 600 time_reply one target
set -e
cd "$(dirname "$0")/.."
seconds=${1:-30}
[ $# -gt 0 ] && shift
targets=${*:-$(ls fuzz/*.cpp | sed 's|fuzz/||; s|\.cpp$||')}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
mkdir -p build/fuzz/artifacts
status=0
for name in $targets; do
  mkdir -p "build/fuzz/corpus/$name"
  log="build/fuzz/$name.log"
  if build/fuzz/fuzz/fuzz_$name -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$name-" \
      "build/fuzz/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  echo "fuzz $name: $result, ${runs:-?} runs in ${seconds} s, ${cov:-no coverage line}"
  [ $result = ok ] || tail -30 "$log"
done
exit $status
