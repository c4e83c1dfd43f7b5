#!/usr/bin/env bash
# The end-to-end runs' own Wine session: a prefix of its own
# (build/wineprefix-e2e) with its own wineserver and its own Xvfb display, so
# that the program's windows, focus changes and registry settings touch no
# other test's.
#   prefix.sh setup ENVFILE   start it (the prefix is made on first use), set
#                             keep-alives every second ("IdleSecond" 1) and
#                             point the browser launcher at a recorder; write
#                             DISPLAY, VEKO_WINEPREFIX and the display's pid
#                             and start time into ENVFILE
#   prefix.sh cleanup ENVFILE stop the wineserver and the display it started
#                             (only while the pid still names that display)
# VEKO_E2E_PREFIX names another prefix than build/wineprefix-e2e.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
envfile=${2:-}
[ -n "$envfile" ] || { echo "usage: prefix.sh setup|cleanup ENVFILE" >&2; exit 2; }
export VEKO_WINEPREFIX="${VEKO_E2E_PREFIX:-$root/build/wineprefix-e2e}"
source "$root/tools/wineenv.sh"

case "${1:-}" in
  setup)
    unset DISPLAY
    veko_wine_start --one-display || exit 1
    veko_wine_register
    key='HKCU\Software\Quillmarsh\Game\Share'
    wine reg add "$key" /v IdleSecond /t REG_DWORD /d 1 /f >/dev/null 2>&1 || exit 1
    wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$here/browser_recorder.sh" /f \
      >/dev/null 2>&1 || exit 1
    printf 'DISPLAY=%s\nVEKO_WINEPREFIX=%s\nXVFB_PID=%s\nXVFB_STARTED=%s\n' "$DISPLAY" "$VEKO_WINEPREFIX" \
      "$_veko_xvfb_pid" "$_veko_xvfb_started" >"$envfile"
    ;;
  cleanup)
    [ -f "$envfile" ] || exit 0
    wineserver -k >/dev/null 2>&1
    # The pid was saved by another shell: by now it may name another
    # engineer's display or any other process.
    _veko_kill_started "$(sed -n 's/^XVFB_PID=//p' "$envfile")" "$(sed -n 's/^XVFB_STARTED=//p' "$envfile")"
    rm -f "$envfile"
    ;;
  *)
    echo "usage: prefix.sh setup|cleanup ENVFILE" >&2
    exit 2
    ;;
esac
