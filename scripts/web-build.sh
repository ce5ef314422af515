#!/usr/bin/env bash
# Builds the web app and the unit test programs for WebAssembly:
#   scripts/web-build.sh [WEB-TREE [NATIVE-TREE]]   (default build-web and build)
# The libraries come from scripts/web-deps.sh (built once per version, then cached); the
# pictures, the font and the demo issues from the native tree, which is built when it is not.
# The app's folder is WEB-TREE/web; the native tree also gives the demo site and the app that
# the end-to-end test compares with.
#   JOBS  parallel jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
web=${1:-build-web}
native=${2:-build}
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$native/build.ninja" ]; then
    cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$native" -j "$jobs" --target kletka_resources kletka_demo_issues kletka_desktop_files \
    demo-site kletka znum
deps=$(JOBS=$jobs scripts/web-deps.sh)
emcmake cmake -S . -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKLETKA_WEB_DEPS="$deps" \
    -DKLETKA_HOST_BUILD="$(cd "$native" && pwd)" >/dev/null
cmake --build "$web" -j "$jobs" "${@:3}"
