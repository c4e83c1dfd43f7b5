#!/usr/bin/env bash
# Runs a Windows test on the test display's 16-bit screen.
#   on-screen1.sh emulator program.exe [args...]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../../tools/wineenv.sh"
own=0
if [ -z "${DISPLAY:-}" ]; then
  veko_wine_start || exit 1
  own=1
fi
screen0=$DISPLAY
# The environment's 16-bit display, or else screen 1 of the test display.
export DISPLAY="${VEKO_DISPLAY16:-${DISPLAY%.*}.1}"
"$@"
rc=$?
if [ $own = 1 ]; then
  export DISPLAY=$screen0
  veko_wine_stop
fi
exit $rc
