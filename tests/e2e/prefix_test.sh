#!/usr/bin/env bash
# prefix.sh cleanup stops the display named in the session file only while
# that pid still names the process setup started (a pid saved by another
# shell may have been given to another process since); a prefix of the
# test's own, so the end-to-end session is not touched.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/wineenv.sh"
source "$here/../../tools/shell_checks.sh"
work=$(mktemp -d)
export VEKO_E2E_PREFIX=$work/prefix
mkdir -p "$VEKO_E2E_PREFIX"
others=()
cleanup() {
  local p
  for p in "${others[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# case WHAT STARTED-LINE EXPECTED-ALIVE: an envfile naming a process of the
# test's own with the given XVFB_STARTED line (%s: its real start time).
case_of() {
  local what=$1 line=$2 expected=$3 other env=$work/session.env
  sleep 300 &
  other=$!
  others+=("$other")
  printf 'DISPLAY=:999\nVEKO_WINEPREFIX=%s\nXVFB_PID=%s\n' "$VEKO_E2E_PREFIX" "$other" >"$env"
  # shellcheck disable=SC2059
  [ -n "$line" ] && printf "$line\n" "$(_veko_pid_started "$other")" >>"$env"
  bash "$here/prefix.sh" cleanup "$env"
  check "$what" test "$(alive "$other")" = "$expected"
  check "$what: the session file is gone" test ! -e "$env"
}

case_of "a reused pid is not killed" 'XVFB_STARTED=1' yes
case_of "a file with no start time kills nothing" '' yes
case_of "the display started is stopped" 'XVFB_STARTED=%s' no

[ "$fails" = 0 ]
