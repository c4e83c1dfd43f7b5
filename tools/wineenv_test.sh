#!/usr/bin/env bash
# The Wine environment's session checks, on displays and a prefix of the
# test's own (the run's own wineserver and Xvfb are not touched):
#  - a wineserver left running for a display that is gone is stopped and
#    a new one started for the current display; one made for the live
#    current display is kept;
#  - veko_wine_stop kills its Xvfbs only while a saved pid still names
#    the process it started.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wineenv.sh"
source "$(dirname "${BASH_SOURCE[0]}")/shell_checks.sh"
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
mkdir -p "$WINEPREFIX"
xvfbs=()

cleanup() {
  wineserver -k >/dev/null 2>&1
  local p
  for p in "${xvfbs[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a one-screen Xvfb; sets xvfb_pid and xvfb_display.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp 3>"$work/fd" >/dev/null 2>&1 &
  xvfb_pid=$!
  xvfbs+=("$xvfb_pid")
  local i
  for i in $(seq 1 100); do
    [ -s "$work/fd" ] && break
    sleep 0.1
  done
  xvfb_display=":$(tr -d '\n' <"$work/fd")"
  : >"$work/fd"
}

# The pid of the wineserver of the test's prefix, empty when none runs.
server_pid() {
  local p
  for p in $(pgrep -u "$(id -u)" wineserver); do
    if tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      echo "$p"
      return
    fi
  done
}

start_xvfb
export DISPLAY=$xvfb_display first=$xvfb_pid
_veko_started_server=0
_veko_start_server
s1=$(server_pid)
check "a server is started for the display" test -n "$s1" -a "$_veko_started_server" = 1
check "the session names the display" grep -q "^$DISPLAY [0-9]" "$WINEPREFIX/.veko-session"

# Another shell on the same, live display keeps it (and does not own it).
_veko_started_server=0
_veko_start_server 2>"$work/err"
check "a server of the live display is kept" test "$(server_pid)" = "$s1" -a "$_veko_started_server" = 0
check "keeping it says nothing" test ! -s "$work/err"
# Its screen 1 is the same display.
DISPLAY=$xvfb_display.1 _veko_start_server 2>"$work/err"
check "screen 1 of the display keeps it too" test "$(server_pid)" = "$s1"

# The display goes away with the server still running: a new shell with a
# new display (often given the same number) does not keep it.
kill "$first"
wait "$first" 2>/dev/null
start_xvfb
export DISPLAY=$xvfb_display
_veko_started_server=0
_veko_start_server 2>"$work/err"
s2=$(server_pid)
check "the stale server is stopped" test -n "$s1" -a "$(alive "$s1")" = no
check "a new server is started" test -n "$s2" -a "$s2" != "$s1" -a "$_veko_started_server" = 1
check "the session names the new display" grep -q "^$DISPLAY [0-9]" "$WINEPREFIX/.veko-session"
check "the stale server is named" grep -q "running for display" "$work/err"

# A server of no recorded display (started outside these functions) is not
# trusted either.
rm -f "$WINEPREFIX/.veko-session"
_veko_started_server=0
_veko_start_server 2>/dev/null
check "a server of unknown display is replaced" test "$(server_pid)" != "$s2" -a "$_veko_started_server" = 1
wineserver -k >/dev/null 2>&1

# veko_wine_stop and a saved pid that names another process by now.
sleep 300 &
other=$!
_veko_started_server=0
_veko_xvfb_pid=$other
_veko_xvfb_started=1  # not the start time of that process
veko_wine_stop
check "a reused pid is not killed" kill -0 "$other"
_veko_xvfb16_pid=$other
_veko_xvfb16_started=1
veko_wine_stop
check "a reused pid of the 16-bit display is not killed" kill -0 "$other"
_veko_xvfb_pid=$other
_veko_xvfb_started=$(_veko_pid_started "$other")
veko_wine_stop
check "the process started is stopped" test "$(alive "$other")" = no
sleep 300 &
other=$!
_veko_xvfb16_pid=$other
_veko_xvfb16_started=$(_veko_pid_started "$other")
veko_wine_stop
check "the 16-bit display started is stopped" test "$(alive "$other")" = no

[ "$fails" = 0 ]
