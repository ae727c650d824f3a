#!/bin/sh
# Installs the Debian packages that are missing. `deps.sh play` installs what building and
# playing the game need; `deps.sh` (or `deps.sh all`) adds what the tools, the tests and the
# benchmarks need.
set -e
PLAY="build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libasound2-dev
  rapidjson-dev libcurl4-openssl-dev libpugixml-dev
  fonts-dejavu-core fontconfig libfontconfig-dev"
TEST="libpng-dev libcairo2-dev libvorbis-dev libmp3lame-dev libjpeg62-turbo-dev libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool default-jdk-headless
  clang libclang-rt-14-dev"
case "${1:-all}" in
  play) PACKAGES="$PLAY" ;;
  all) PACKAGES="$PLAY $TEST" ;;
  *) echo "usage: $0 [play|all]" >&2; exit 2 ;;
esac
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -n "$missing" ] || exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
count=$(echo $missing | wc -w)
echo "Installing $count Debian packages:$missing"
# apt and dpkg print a page per package; it goes to a log, shown only when something fails.
log=$(mktemp /tmp/solitaire-deps-XXXXXX.log)
if $SUDO apt-get update -qq >"$log" 2>&1 &&
   DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing >>"$log" 2>&1; then
  rm -f "$log"
else
  tail -n 20 "$log" >&2
  echo "Installing the packages failed; the whole log is in $log" >&2
  exit 1
fi
