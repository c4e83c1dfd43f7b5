#!/usr/bin/env bash
# The Wine prefix's settings of the end-to-end runs.
#   prefix.sh setup     keep-alives every second ("IdleSecond" 1); the
#                       browser launcher records the addresses it is given
#   prefix.sh cleanup   "IdleSecond" back to 120
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/wineenv.sh"
key='HKCU\Software\Quillmarsh\Game\Share'
case "${1:-}" in
  setup)
    wine reg add "$key" /v IdleSecond /t REG_DWORD /d 1 /f >/dev/null 2>&1 || exit 1
    wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ \
      /d "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/browser_recorder.sh" /f >/dev/null 2>&1 || exit 1
    ;;
  cleanup)
    wine reg add "$key" /v IdleSecond /t REG_DWORD /d 120 /f >/dev/null 2>&1 || exit 1
    ;;
  *)
    echo "usage: prefix.sh setup|cleanup" >&2
    exit 2
    ;;
esac
