# Wine environment of the project; source this file.
#   veko_wine_start   make the private prefix on first use, start Xvfb when
#                     DISPLAY is unset (and a 16-bit one beside it, unless
#                     given --one-display), keep one wineserver for the run
#   veko_wine_stop    stop what veko_wine_start started
# The prefix lives under build/ and is never the user's own.

VEKO_ROOT=${VEKO_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export VEKO_ROOT
export WINEPREFIX=${VEKO_WINEPREFIX:-$VEKO_ROOT/build/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=zh_CN.UTF-8
export LANG=zh_CN.UTF-8
unset WINEDLLOVERRIDES

_veko_xvfb_pid=
_veko_xvfb16_pid=
_veko_xvfb16_started=
_veko_xvfb_started=
_veko_started_server=0

# Windows path of a Linux path inside the Z: drive.
veko_winpath() {
  local p
  p=$(readlink -f "$1" 2>/dev/null || echo "$1")
  printf 'Z:%s' "${p//\//\\}"
}

_veko_make_prefix() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    # A prefix made while the disk was full, or killed half-way, has no
    # system DLLs: make it again.
    local kernel="$WINEPREFIX/drive_c/windows/system32/kernel32.dll"
    if [ -f "$WINEPREFIX/.veko-ready" ] && [ ! -s "$kernel" ]; then
      echo "wineenv: the Wine prefix $WINEPREFIX is incomplete; making it again" >&2
      rm -rf "$WINEPREFIX"
    fi
    if [ ! -f "$WINEPREFIX/.veko-ready" ]; then
      echo "wineenv: creating the Wine prefix $WINEPREFIX" >&2
      # No browser-engine or .NET install prompt while the prefix is made.
      WINEDLLOVERRIDES="mscoree=d;mshtml=d" wineboot -i >/dev/null 2>&1
      wineserver -w
      if [ ! -s "$kernel" ]; then
        echo "wineenv: making the Wine prefix $WINEPREFIX failed (is the disk full?)" >&2
        exit 1
      fi
      # Platform registry values the program reads at start-up.
      local dist="$VEKO_ROOT/build/win32/dist"
      local key='HKCU\Software\Quillmarsh\Game\Share'
      wine reg add "$key" /v version /t REG_SZ /d "2.6.0.13" /f >/dev/null 2>&1
      wine reg add "$key" /v Path /t REG_SZ /d "$(veko_winpath "$dist/platform")" /f >/dev/null 2>&1
      wine reg add "$key" /v IdleSecond /t REG_DWORD /d 120 /f >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.veko-ready"
    fi
    # The table theme's face name 宋体 (and its English name) is drawn with
    # the installed CJK font.
    if [ ! -f "$WINEPREFIX/.veko-fonts" ]; then
      local fonts='HKCU\Software\Wine\Fonts\Replacements' face
      for face in "宋体" "SimSun" "新宋体" "NSimSun"; do
        wine reg add "$fonts" /v "$face" /t REG_SZ /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
      done
      wineserver -w
      touch "$WINEPREFIX/.veko-fonts"
    fi
    # "Arial" (the multiple-score buttons) where the prefix has none.
    if [ ! -f "$WINEPREFIX/.veko-fonts-arial" ]; then
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d "Liberation Sans" /f >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.veko-fonts-arial"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# The platform's COM servers in the runnable tree (build/win32/dist/),
# registered in the prefix by veko_wine_register.
VEKO_COM_SERVERS=(
  platform/QMChatEx.dll
  platform/QMAvatar.ocx
  platform/QMAdCtrl.ocx
  platform/PropService.dll
  platform/PropPlayer.dll
)

# Registers the COM stand-ins of the runnable tree in the prefix: those
# listed above and any other .ocx of the platform folder; run after
# build/win32/dist/ is laid out. A listed server that is missing is named.
veko_wine_register() {
  local dist="$VEKO_ROOT/build/win32/dist" rel dll done=" " rc=0
  for rel in "${VEKO_COM_SERVERS[@]}"; do
    dll="$dist/$rel"
    if [ ! -f "$dll" ]; then
      echo "wineenv: $rel is not in $dist" >&2
      rc=1
      continue
    fi
    wine regsvr32 /s "$dll" </dev/null >/dev/null 2>&1 || { echo "wineenv: registering $rel failed" >&2; rc=1; }
    done="$done$dll "
  done
  for dll in "$dist"/platform/*.ocx "$dist"/platform/*/*.ocx; do
    [ -f "$dll" ] || continue
    case "$done" in *" $dll "*) continue ;; esac
    wine regsvr32 /s "$dll" </dev/null >/dev/null 2>&1
  done
  return $rc
}

# Start time (in clock ticks since boot) of a live process, empty when
# there is none: with the pid it names one process, even after the pid has
# been given to another.
_veko_pid_started() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  set -- $stat
  printf '%s' "${20-}"  # field 22 of the line, the 20th after the name
}

# Stops process PID only while it is the one whose start time was recorded
# as STARTED: a saved pid may name another process by now.
_veko_kill_started() {
  [ -n "$1" ] && [ -n "$2" ] && [ "$(_veko_pid_started "$1")" = "$2" ] || return 0
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  return 0
}

# The display a running wineserver of the prefix was started for, recorded
# by veko_wine_start; its windows and desktop live there.
_veko_session_file() { printf '%s' "$WINEPREFIX/.veko-session"; }

# The display of $DISPLAY (without its screen) and the identity of the
# server now behind it: a local server's socket, made anew by every server,
# so that a later Xvfb given the same number is told apart.
_veko_display_id() {
  local d=${DISPLAY%.*} n
  n=${d#*:}
  printf '%s %s' "$d" "$(stat -c '%i-%.9Y' "/tmp/.X11-unix/X$n" 2>/dev/null)"
}

# A running server is kept only when it was started for the X server now
# behind $DISPLAY and that display answers; one left from an earlier shell
# whose Xvfb is gone (or of another display) has its desktop on a dead or
# foreign display, and every window made through it would fail: it is
# stopped. Returns 0 when it was stopped.
_veko_check_server() {
  local recorded
  recorded=$(cat "$(_veko_session_file)" 2>/dev/null)
  if [ -n "$recorded" ] && [ "$recorded" = "$(_veko_display_id)" ] &&
    timeout 10 xdpyinfo -display "${DISPLAY%.*}" >/dev/null 2>&1; then
    return 1
  fi
  echo "wineenv: a wineserver of $WINEPREFIX is running for display '${recorded:-unknown}', not for $DISPLAY; stopping it" >&2
  wineserver -k >/dev/null 2>&1
  timeout 30 wineserver -w >/dev/null 2>&1
  return 0
}

# One persistent wineserver for the whole run, made for $DISPLAY; a sound
# one already running is kept (wineserver -p fails while a server of the
# prefix runs).
_veko_start_server() {
  if wineserver -p </dev/null >/dev/null 2>&1 || { _veko_check_server && wineserver -p </dev/null >/dev/null 2>&1; }; then
    _veko_started_server=1
    _veko_display_id >"$(_veko_session_file)"
  fi
}

veko_wine_start() {
  local want16=1
  [ "${1:-}" = --one-display ] && want16=0
  if [ -z "${DISPLAY:-}" ]; then
    local fdfile logdir log
    fdfile=$(mktemp)
    # The display's own messages (a fatal error, a backtrace) are kept: a
    # display that dies mid-run fails every test after it.
    logdir="$VEKO_ROOT/build/logs"
    mkdir -p "$logdir"
    log="$logdir/xvfb-$(date +%Y%m%d-%H%M%S)-$$.log"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -screen 1 1280x1024x16 -nolisten tcp 3>"$fdfile" >"$log" 2>&1 &
    _veko_xvfb_pid=$!
    _veko_xvfb_started=$(_veko_pid_started "$_veko_xvfb_pid")
    local i
    for i in $(seq 1 100); do
      [ -s "$fdfile" ] && break
      sleep 0.1
    done
    if [ ! -s "$fdfile" ]; then
      echo "wineenv: Xvfb did not start (see $log)" >&2
      rm -f "$fdfile"
      return 1
    fi
    export DISPLAY=":$(tr -d '\n' <"$fdfile")"
    export VEKO_XVFB_LOG=$log
    rm -f "$fdfile"
  fi
  # The 16-bit runs get an X server of their own with one 16-bit screen:
  # Xvfb's second screen of a two-screen server crashes the whole server
  # (a double free) after a confined pointer there, taking every later
  # test's windows with it.
  if [ "$want16" = 1 ] && [ -z "${VEKO_DISPLAY16:-}" ] && [ -n "$_veko_xvfb_pid" ]; then
    local fd16
    fd16=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x16 -nolisten tcp 3>"$fd16" >/dev/null 2>&1 &
    _veko_xvfb16_pid=$!
    _veko_xvfb16_started=$(_veko_pid_started "$_veko_xvfb16_pid")
    local j
    for j in $(seq 1 100); do
      [ -s "$fd16" ] && break
      sleep 0.1
    done
    if [ -s "$fd16" ]; then
      export VEKO_DISPLAY16=":$(tr -d '\n' <"$fd16")"
    else
      echo "wineenv: the 16-bit Xvfb did not start" >&2
      kill "$_veko_xvfb16_pid" 2>/dev/null
      _veko_xvfb16_pid=
    fi
    rm -f "$fd16"
  fi
  _veko_make_prefix || return 1
  _veko_start_server
  # Wine's own services started now, detached from our output: a service
  # started by a test would otherwise hold the test's output pipe open
  # after it ends.
  wine wineboot </dev/null >/dev/null 2>&1
  # On our own Xvfb no window manager runs, so Wine places and sizes every
  # window itself: a window left to a manager would wait for one (about two
  # seconds per window shown) and a maximized one would keep its size on
  # the screen. On a display of the user's, the manager there takes them.
  local managed=Y
  [ -n "$_veko_xvfb_pid" ] && managed=N
  if [ "$(cat "$WINEPREFIX/.veko-managed" 2>/dev/null)" != "$managed" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$managed" /f </dev/null >/dev/null 2>&1 &&
      echo "$managed" >"$WINEPREFIX/.veko-managed"
  fi
  return 0
}

veko_wine_stop() {
  if [ "$_veko_started_server" = 1 ]; then
    wineserver -k >/dev/null 2>&1
    rm -f "$(_veko_session_file)"
    _veko_started_server=0
  fi
  if [ -n "${_veko_xvfb16_pid:-}" ]; then
    _veko_kill_started "$_veko_xvfb16_pid" "$_veko_xvfb16_started"
    _veko_xvfb16_pid=
    _veko_xvfb16_started=
    unset VEKO_DISPLAY16
  fi
  if [ -n "$_veko_xvfb_pid" ]; then
    _veko_kill_started "$_veko_xvfb_pid" "$_veko_xvfb_started"
    _veko_xvfb_pid=
    _veko_xvfb_started=
    unset DISPLAY VEKO_XVFB_LOG
  fi
}
