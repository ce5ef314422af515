#!/usr/bin/env bash
# Runs the app: a window when a display is there, otherwise a short headless demo.
# Until the app is built, shows the demo issue with znum.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -x build/src/app/kletka ]; then
    exec build/src/app/kletka "$@"
fi
demo=build/resources/demo.znum
if [ -x build/tools/znum/znum ] && [ -f "$demo" ]; then
    exec build/tools/znum/znum info "$demo"
fi
echo "nothing to run yet" >&2
exit 1
