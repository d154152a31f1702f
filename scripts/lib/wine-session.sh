# Wine test session of one run: its own prefix, its own Xvfb with xcompmgr, a warm wineserver.
# Source this file, call wine_session_start, and everything started is stopped on exit
# (wine_session_stop is registered as an EXIT trap), also when a test fails or hangs.
#
# Pitfalls this guards against:
#  - Wine's helpers (desktop, services) inherit the first wine process's stdout and hold a captured
#    pipe for minutes: the first start has every stream on /dev/null, in its own session.
#  - Without a window manager Wine waits ~2 s on each hide of a captioned window: Managed=N.
#  - No crash dialogs, no Mono or Gecko installers (no network here), quiet output.
#  - On a busy machine a session just started may refuse to start programs for a moment ("ShellExecuteEx
#    failed: Internal error"), and its desktop may come up late: the start returns only once a program
#    started the way ctest starts one has run and found the keeper's window (WINE_SESSION_READY_SECONDS,
#    180 by default).
#
# WINE_SESSION_DESKTOP picks what runs on the display: unset, xcompmgr alone and Managed=N, as the
# suites run by default; "openbox" (openbox with picom) or "xfwm4" (xfwm4 with its own compositor),
# a desktop as simulator users have one, with Wine's default managed mode. The start then also waits
# until the window manager has taken the display.
#
# WINE_SESSION_MONITORS=2 makes a session with two monitors, as home cockpits have them: a secondary
# of 1280x1024 at (-1280,0)-(0,1024), left of the primary of 1600x1200 at (0,0)-(1600,1200), with a
# gap under the secondary. X coordinates there are Win32's plus 1280. Its start waits until programs of
# both architectures see both monitors.

WINE_SESSION_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

wine_session_log() { [[ -n ${WINE_SESSION_QUIET:-} ]] || echo "wine-session: $*" >&2; }

wine_session_pick_display() {
  # A random start, so sessions starting together seldom try the same number.
  local n i start=$(( RANDOM % 160 ))
  for i in $(seq 0 159); do
    n=$(( 90 + (start + i) % 160 ))
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    echo "$n"; return 0
  done
  return 1
}

# Starts an X server on a free display number: the command given, with the number put in place of
# {}; sets WINE_SESSION_X_PID and WINE_SESSION_X_DISPLAY. The display is ours only when the lock file
# names our server: when another session started one on the same number at the same moment, the
# display answers either way, and ours exits or is slow.
wine_x_server_start() {  # wine_x_server_start LOG COMMAND...
  local log=$1 tries n i owner ours= arg args
  shift
  for tries in 1 2 3 4 5; do
    n=$(wine_session_pick_display) || { echo "wine-session: no free display" >&2; return 1; }
    args=()
    for arg in "$@"; do args+=("${arg//\{\}/$n}"); done
    "${args[@]}" >"$log" 2>&1 </dev/null &
    WINE_SESSION_X_PID=$!
    ours=
    for i in $(seq 1 100); do
      owner=$(tr -dc 0-9 2>/dev/null </tmp/.X$n-lock)
      if [[ $owner == "$WINE_SESSION_X_PID" ]] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then ours=1; break; fi
      kill -0 "$WINE_SESSION_X_PID" 2>/dev/null || break
      sleep 0.05
    done
    if [[ -n $ours ]]; then WINE_SESSION_X_DISPLAY=$n; return 0; fi
    kill "$WINE_SESSION_X_PID" 2>/dev/null; WINE_SESSION_X_PID=
  done
  return 1
}

# A private X display: Xvfb on a free number, with xcompmgr to blend layered windows. Sets DISPLAY,
# WINE_SESSION_XVFB and WINE_SESSION_XCOMPMGR; logs go to the folder given. wine_display_stop ends it.
# With WINE_SESSION_MONITORS=2 the display is a Xephyr with two Xinerama heads side by side, 1280x1024
# and 1600x1200, inside that Xvfb (WINE_SESSION_XEPHYR): Xvfb's own +xinerama lays every head at 0,0.
wine_display_start() {  # wine_display_start LOGDIR
  local logdir=$1 n
  local size=1280x1024
  [[ ${WINE_SESSION_MONITORS:-1} == 2 ]] && size=2880x1200
  wine_x_server_start "$logdir/xvfb.log" Xvfb ':{}' -screen 0 "${size}x24" -nolisten tcp -nolisten unix-abstract ||
    { echo "wine-session: Xvfb did not start" >&2; return 1; }
  WINE_SESSION_XVFB=$WINE_SESSION_X_PID n=$WINE_SESSION_X_DISPLAY
  case ${WINE_SESSION_MONITORS:-1} in
    1) ;;
    2)
      DISPLAY=":$n" wine_x_server_start "$logdir/xephyr.log" Xephyr ':{}' -screen 1280x1024 -screen 1600x1200 \
          +xinerama -nolisten tcp -nolisten unix-abstract ||
        { echo "wine-session: Xephyr did not start (see $logdir/xephyr.log)" >&2; return 1; }
      WINE_SESSION_XEPHYR=$WINE_SESSION_X_PID n=$WINE_SESSION_X_DISPLAY ;;
    *) echo "wine-session: WINE_SESSION_MONITORS is 1 or 2, not '$WINE_SESSION_MONITORS'" >&2; return 1 ;;
  esac
  export DISPLAY=":$n"
  case ${WINE_SESSION_DESKTOP:-} in
    '')
      xcompmgr >"$logdir/xcompmgr.log" 2>&1 </dev/null &
      WINE_SESSION_XCOMPMGR=$! ;;
    openbox)
      # The system's configuration (none of the user's), and picom's xrender backend: Xvfb has no GL.
      openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$logdir/openbox.log" 2>&1 </dev/null &
      WINE_SESSION_WM=$!
      picom --backend xrender --config /dev/null >"$logdir/picom.log" 2>&1 </dev/null &
      WINE_SESSION_XCOMPMGR=$! ;;
    xfwm4)
      # xfwm4 reads its settings through xfconf, which needs a session bus: a private one.
      local bus
      bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 </dev/null 2>"$logdir/dbus.log") ||
        { echo "wine-session: no session bus for xfwm4 (see $logdir/dbus.log)" >&2; return 1; }
      WINE_SESSION_DBUS=$(sed -n 2p <<<"$bus")
      DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus") \
        xfwm4 --compositor=on --sm-client-disable >"$logdir/xfwm4.log" 2>&1 </dev/null &
      WINE_SESSION_WM=$! ;;
    *) echo "wine-session: unknown desktop '$WINE_SESSION_DESKTOP' (openbox or xfwm4)" >&2; return 1 ;;
  esac
  [[ -z ${WINE_SESSION_WM:-} ]] || wine_desktop_wait_wm || { wine_desktop_wm_log "$logdir"; return 1; }
}

# What the window manager said, when it ended or never took the display: its log goes with the session.
wine_desktop_wm_log() {  # wine_desktop_wm_log LOGDIR
  local f
  for f in "$1"/openbox.log "$1"/picom.log "$1"/xfwm4.log "$1"/dbus.log "$1"/xvfb.log; do
    # awk ends every line, the last one of a log too.
    [[ -s $f ]] && awk -v p="wine-session: $(basename "$f"): " '{ print p $0 }' "$f" | tail -n 15 >&2
  done
  return 0
}

# A window manager has taken the display once it names itself on the root window (EWMH's supporting
# window check, which wmctrl -m reads).
wine_desktop_wait_wm() {
  local end=$((SECONDS + 30))
  until wmctrl -m >/dev/null 2>&1; do
    kill -0 "$WINE_SESSION_WM" 2>/dev/null || { echo "wine-session: $WINE_SESSION_DESKTOP ended at once" >&2; return 1; }
    ((SECONDS < end)) || { echo "wine-session: $WINE_SESSION_DESKTOP did not take the display" >&2; return 1; }
    sleep 0.1
  done
}

wine_display_stop() {
  # Each step may fail (a process already gone, a wait on a killed one): none may end a caller under set -e,
  # which would end a start that is about to try its display once more.
  [[ -z ${WINE_SESSION_XCOMPMGR:-} ]] || kill "$WINE_SESSION_XCOMPMGR" 2>/dev/null || true
  [[ -z ${WINE_SESSION_WM:-} ]] || kill "$WINE_SESSION_WM" 2>/dev/null || true
  [[ -z ${WINE_SESSION_DBUS:-} ]] || kill "$WINE_SESSION_DBUS" 2>/dev/null || true
  [[ -z ${WINE_SESSION_XEPHYR:-} ]] || { kill "$WINE_SESSION_XEPHYR" 2>/dev/null; wait "$WINE_SESSION_XEPHYR" 2>/dev/null; } || true
  [[ -z ${WINE_SESSION_XVFB:-} ]] || { kill "$WINE_SESSION_XVFB" 2>/dev/null; wait "$WINE_SESSION_XVFB" 2>/dev/null; } || true
  WINE_SESSION_XVFB= WINE_SESSION_XEPHYR= WINE_SESSION_XCOMPMGR= WINE_SESSION_WM= WINE_SESSION_DBUS=
}

wine_session_start() {
  WINE_SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/ombrivo-wine.XXXXXX")
  export WINEPREFIX=$WINE_SESSION_DIR/prefix
  export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  trap wine_session_stop EXIT
  trap 'exit 130' INT TERM
  # A window manager that could not open a display that had just answered (seen twice in many runs,
  # as another session's display went away) has run nothing yet: start the display once more.
  if ! wine_display_start "$WINE_SESSION_DIR"; then
    wine_display_stop
    echo "wine-session: starting the display once more" >&2
    wine_display_start "$WINE_SESSION_DIR" || return 1
  fi

  wine_session_log "display $DISPLAY${WINE_SESSION_DESKTOP:+ ($WINE_SESSION_DESKTOP)}, prefix $WINEPREFIX"
  # The server must be persistent: one that ends between two tests is restarted by the next test,
  # together with fresh helpers that inherit (and hold) that test's captured output.
  # It refuses to start before the prefix folder exists.
  mkdir -p "$WINEPREFIX"
  # Its own messages (a crash, a failed assertion) go to a file of the session, which a stalled run prints.
  if ! setsid wineserver -p </dev/null >"$WINE_SESSION_DIR/wineserver.log" 2>&1; then
    echo "wine-session: wineserver -p failed" >&2; return 1
  fi
  setsid wineboot -i </dev/null >"$WINE_SESSION_DIR/wineboot.log" 2>&1 || true
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
  [[ -n ${WINE_SESSION_DESKTOP:-} ]] ||
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
  if [[ ${WINE_SESSION_MONITORS:-1} == 2 ]]; then
    # Wine's XRandR view of a Xephyr has one output; its Xinerama view has both heads, and the second
    # as primary puts the first left of it, at negative x. Read when the session's desktop starts, so
    # the server starts again once the keys are there.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v PrimaryMonitor /d 1 /f </dev/null >/dev/null 2>&1
    wineserver -k >/dev/null 2>&1 </dev/null
    timeout 10 wineserver -w >/dev/null 2>&1 </dev/null || wineserver -k9 >/dev/null 2>&1 </dev/null
    setsid wineserver -p </dev/null >/dev/null 2>&1 || { echo "wine-session: wineserver -p failed" >&2; return 1; }
  fi
  wine cmd /c exit </dev/null >/dev/null 2>&1
  [[ -d $WINEPREFIX/drive_c/windows/system32 ]] || { echo "wine-session: prefix was not created (see $WINE_SESSION_DIR/wineboot.log)" >&2; return 1; }
  wine_session_keep "$WINE_SESSION_DIR" && wine_session_wait_ready "$WINE_SESSION_DIR"
}

# Wine's desktop process ends a few seconds after the session's last window, and the next program's
# first window then waits more than ten seconds: one hidden window of ours keeps it for the session.
# Builds the keeper into DIR and starts it in the session of WINEPREFIX.
wine_session_keep() {  # wine_session_keep DIR
  if ! x86_64-w64-mingw32-gcc-posix -O2 -mwindows -static-libgcc -o "$1/session_keeper.exe" \
       "$WINE_SESSION_LIB/session_keeper_win32.c" >"$1/keeper.log" 2>&1; then
    echo "wine-session: the session keeper did not build (see $1/keeper.log)" >&2
    return 1
  fi
  (setsid wine "$1/session_keeper.exe" </dev/null >/dev/null 2>&1 &)
}

# The monitors, one "monitor LEFT TOP RIGHT BOTTOM[ primary]" a line as the readiness probe prints them,
# sorted, that every architecture must see before a session of WINE_SESSION_MONITORS is ready.
wine_session_expected_monitors() {
  case ${WINE_SESSION_MONITORS:-1} in
    1) echo "monitor 0 0 1280 1024 primary" ;;
    2) printf '%s\n' "monitor -1280 0 0 1024" "monitor 0 0 1600 1200 primary" ;;
  esac
}

# Runs a trivial program, by its Linux path as ctest runs every test, until it has run and said so:
# it says so once the session keeper's window exists, so the desktop takes windows too. With two
# monitors, the probe is built for both architectures and each must also list both monitors. DIR
# takes the probes and their log.
wine_session_wait_ready() {  # wine_session_wait_ready DIR
  local dir=$1
  local budget=${WINE_SESSION_READY_SECONDS:-180} log=$dir/ready.log probes=("$dir/session_ready.exe")
  # WINE_SESSION_BREAK=ready: a session that never becomes ready, on purpose (see wine-suite.sh).
  [[ ${WINE_SESSION_BREAK:-} != ready ]] || { echo "wine-session: not ready, on purpose (WINE_SESSION_BREAK=ready)" >&2; return 1; }
  x86_64-w64-mingw32-gcc-posix -O2 -static-libgcc -o "$dir/session_ready.exe" "$WINE_SESSION_LIB/session_ready_win32.c" >"$log" 2>&1 ||
    { echo "wine-session: the readiness probe did not build (see $log)" >&2; return 1; }
  if [[ ${WINE_SESSION_MONITORS:-1} != 1 ]]; then
    probes+=("$dir/session_ready32.exe")
    i686-w64-mingw32-gcc-posix -O2 -static-libgcc -o "$dir/session_ready32.exe" "$WINE_SESSION_LIB/session_ready_win32.c" >>"$log" 2>&1 ||
      { echo "wine-session: the 32-bit readiness probe did not build (see $log)" >&2; return 1; }
  fi
  local expected end=$((SECONDS + budget)) tries=0 probe out ok
  expected=$(wine_session_expected_monitors)
  while :; do
    tries=$((tries + 1))
    ok=1
    for probe in "${probes[@]}"; do
      # A probe that fails is tried again; under a caller's set -e it must not end the caller.
      out=$(timeout 60 wine "$probe" </dev/null 2>>"$log" | tr -d '\r') || true
      if [[ $(head -n 1 <<<"$out") != 'session ready' ]]; then ok=; break; fi
      # One monitor: the session is as it always was; only several must all be seen.
      if [[ ${WINE_SESSION_MONITORS:-1} != 1 && $(sed 1d <<<"$out" | sort) != "$expected" ]]; then
        echo "try $tries, $(basename "$probe") sees: $(sed 1d <<<"$out" | tr '\n' ';')" >>"$log"
        ok=; break
      fi
    done
    if [[ -n $ok ]]; then
      ((tries == 1)) || echo "wine-session: ready after $tries tries" >&2
      return 0
    fi
    if ((SECONDS >= end)); then
      echo "wine-session: within ${budget} s the session did not start a program that found its keeper's window${probes[1]:+ and saw both monitors in both architectures} ($tries tries; see $log)" >&2
      return 1
    fi
    sleep 1
  done
}

# Wine's processes of this session (Windows programs and the wineserver, not the scripts and tools
# around them), by the prefix in their environment: a folder of its own, so no other session's.
wine_session_pids() {
  local p
  for p in $(pgrep -u "$(id -u)" .); do
    [[ $(readlink "/proc/$p/exe" 2>/dev/null) == */wine* ]] || continue
    tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
  return 0
}
wine_session_server_pid() {
  local p
  for p in $(pgrep -u "$(id -u)" -x 'wineserver64|wineserver'); do
    wine_session_alive "$p" || continue
    tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return 0; }
  done
  return 1
}

# Whether process PID still runs. One that has ended but is not reaped yet does not: on a machine whose
# first process reaps late, kill -0 finds an ended wineserver for a long while.
wine_session_alive() { [[ -r /proc/$1/stat && $(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) != Z ]]; }

wine_session_stop() {
  local rc=$?
  if [[ -n ${WINEPREFIX:-} && -n ${WINE_SESSION_DIR:-} ]]; then
    # Kills every process of this prefix, then waits (bounded) for the server itself to go.
    wineserver -k >/dev/null 2>&1 </dev/null || true
    timeout 10 wineserver -w >/dev/null 2>&1 </dev/null || wineserver -k9 >/dev/null 2>&1 </dev/null || true
    # A process whose wineserver went away before it did waits for that server for ever, and no
    # wineserver ends it (seen once: a session's first tests hung until their time-outs, and 13 of
    # its processes outlived it): each is ended here, by its id.
    local left
    left=$(wine_session_pids)
    [[ -z $left ]] || kill -9 $left 2>/dev/null || true
  fi
  wine_display_stop
  [[ -n ${WINE_SESSION_DIR:-} && -z ${WINE_SESSION_KEEP:-} ]] && rm -rf "$WINE_SESSION_DIR"
  WINE_SESSION_DIR=
  trap - EXIT
  return $rc
}
