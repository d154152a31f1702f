# One Windows suite under Wine, in a session of its own (own prefix, display and wineserver), so the
# stand-ins of two suites never see each other and both can run side by side. Source this file, then
# call wine_suite in a subshell of its own: the session ends with that subshell.
#   wine_suite BUILD_DIR [checks]   the build's ctest suite; with "checks", scripts/checks/* after it,
#                                   in the same session
#   wine_desktop_suite BUILD_DIR DESKTOP [all]
#                                   the tests about the window (ctest label "window"), or with "all"
#                                   the whole suite, on a desktop session (openbox or xfwm4, see
#                                   wine-session.sh); the tests that cannot hold there are listed in
#                                   tests/win/desktop-exclusions.txt and named, with their reason,
#                                   instead of run
#   wine_monitors_suite BUILD_DIR     the tests about places (WINE_SUITE_PLACE_TESTS) and those of two
#                                   monitors (ctest label "monitors"), in a session of two monitors;
#                                   the other sessions leave the label "monitors" out
# A session has stalled when no test has ended for WINE_SUITE_STALL_SECONDS (180 by default: no test
# takes half of it, even on two busy cores), or when its wineserver ends during the run (the
# programs it served then wait for it for ever, each test until its time-out): the run stops there,
# naming the session, why, the tests still running and the session's Windows processes, instead of
# waiting out every time-out.
# With WINE_SUITE_PROGRESS naming a file, the watchdog adds to it a line a minute while the suite
# runs: the tests ended of all, the failures so far, the minutes gone (scripts/test prints them as
# they come, while each suite's own output waits in its log).
# A suite whose Wine session itself failed runs once more, in a new session (wine_suite_twice): the
# session never became ready, or its wineserver ended while no test had failed yet. Such a run exits
# WINE_SUITE_SESSION_FAILED, with a line "SESSION FAILED: WHAT". Anything else that fails (a test, a
# stall with the wineserver alive: a hang of ours until shown otherwise) fails the suite, never re-run.
# WINE_SUITE_BREAK breaks sessions on purpose, to see that rule hold: one word per run of a suite,
# "ready" (its readiness fails), "server" (its wineserver is killed once a test has ended) or "-".
WINE_SUITE_SESSION_FAILED=75
WINE_SUITE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WINE_SUITE_EXCLUSIONS=$WINE_SUITE_ROOT/tests/win/desktop-exclusions.txt
# The window tests about places, as ctest names them: start and exit, Sans Bordure both ways, the
# arrow keys, drags, small covers, a place partly off the screen.
WINE_SUITE_PLACE_TESTS='^(CoverExe|CoverPlacing|CoverPlaceKept|SmallCovers|ArrowTaps)\.'

# ctest with the watchdog above; its output goes on to stdout as it comes.
wine_suite_ctest() {  # wine_suite_ctest SESSION ctest-arguments...
  local session=$1 out pid rc ended=0 now last=$SECONDS stall=${WINE_SUITE_STALL_SECONDS:-180} stalled= server why
  local failed=0 lost= broken= began=$SECONDS told=$SECONDS
  shift
  server=$(wine_session_server_pid) || server=
  out=$(mktemp)
  ctest "$@" > >(tee "$out") 2>&1 &
  pid=$!
  # A session ended from outside (INT, TERM) takes its ctest with it, which would otherwise run on
  # in a session that is gone.
  trap 'kill "$pid" 2>/dev/null; exit 130' INT TERM
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    now=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$out")
    if [[ -n ${WINE_SUITE_PROGRESS:-} ]] && ((SECONDS - told >= 60)); then
      told=$SECONDS
      wine_suite_progress "$session" "$out" "$now" "$((SECONDS - began))" >>"$WINE_SUITE_PROGRESS"
    fi
    why=
    if [[ -n $server ]] && ! wine_session_alive "$server"; then
      why="its wineserver (pid $server) ended during the run" lost=1
    elif ((now != ended)); then
      # Tests that failed while the wineserver still served them failed on their own.
      failed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(\*\*\*|Not Run)' "$out")
      if [[ -z $broken && -n $server && $(wine_suite_break) == server ]]; then
        broken=1; kill -9 "$server"; echo "(WINE_SUITE_BREAK: wineserver $server killed on purpose)"
        # Gone before anything looks again, also when this was the call's last test.
        for _ in $(seq 100); do wine_session_alive "$server" || break; sleep 0.05; done
      fi
      ended=$now last=$SECONDS; continue
    elif ((SECONDS - last >= stall)); then
      why="no test has ended for $((SECONDS - last)) s"
    else
      continue
    fi
    {
      echo "STALL: $session: $why ($now tests ended); still running:"
      # Started and not ended, by test number.
      comm -23 <(sed -nE 's/^ *Start +([0-9]+): (.*)$/\1 \2/p' "$out" | sort) \
               <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#([0-9]+): ([^ ]+) .*$/\1 \2/p' "$out" | sort) |
        sed 's/^[0-9]* /  /'
      echo "the session's Windows processes:"
      local p
      for p in $(wine_session_pids); do echo "  $p $(tr '\0' ' ' 2>/dev/null <"/proc/$p/cmdline")"; done
      if [[ -s ${WINE_SESSION_DIR:-}/wineserver.log ]]; then
        echo "the wineserver said:"; tail -n 20 "$WINE_SESSION_DIR/wineserver.log" | sed 's/^/  /'
      fi
    }
    stalled=1
    kill "$pid" 2>/dev/null
    break
  done
  wait "$pid"; rc=$?
  trap 'exit 130' INT TERM
  [[ -z $stalled ]] || rc=1
  rm -f "$out"
  if [[ -n $lost ]]; then
    if ((failed == 0)); then
      echo "SESSION FAILED: $why, $now tests ended"; rc=$WINE_SUITE_SESSION_FAILED
    else
      echo "(not run again: $failed tests had failed before the wineserver ended)"
    fi
  fi
  return $rc
}

# One line of progress: "SESSION: N of M tests ended, F failed, K min" (M once a first test has ended).
wine_suite_progress() {  # wine_suite_progress SESSION CTEST_OUTPUT ENDED SECONDS
  local all failed
  all=$(sed -nE '0,/^ *[0-9]+\/([0-9]+) Test +#/s/^ *[0-9]+\/([0-9]+) Test +#.*/\1/p' "$2")
  failed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(\*\*\*|Not Run)' "$2")
  echo "progress: $1: $3${all:+ of $all} tests ended, $failed failed, $(($4 / 60)) min"
}

# This run's word of WINE_SUITE_BREAK (WINE_SUITE_RUN is the run: 1, or 2 for the second).
wine_suite_break() {
  local words=(${WINE_SUITE_BREAK:-})
  echo "${words[${WINE_SUITE_RUN:-1} - 1]:-}"
}

# Takes a free start slot (a folder made in WINE_SUITE_START_SLOTS: mkdir is atomic, and the
# processes a start leaves running hold no lock) and prints it.
wine_suite_start_slot() {
  local i
  while :; do
    for ((i = 1; i <= ${WINE_SUITE_STARTS_AT_ONCE:-2}; i++)); do
      mkdir "$WINE_SUITE_START_SLOTS/$i" 2>/dev/null && { echo "$WINE_SUITE_START_SLOTS/$i"; return 0; }
    done
    sleep 0.2
  done
}

# Starts the session as the caller's variables ask; one that never became ready says so, with the
# session's last word on why, and returns WINE_SUITE_SESSION_FAILED.
# With WINE_SUITE_START_SLOTS naming a folder, at most WINE_SUITE_STARTS_AT_ONCE sessions (2 by
# default) start at once: a start's busiest moment, the new prefix, then falls on fewer cores at a time.
wine_suite_session_start() {  # wine_suite_session_start WHAT
  local err rc WINE_SESSION_BREAK= slot=
  [[ $(wine_suite_break) == ready ]] && WINE_SESSION_BREAK=ready
  err=$(mktemp)
  [[ -z ${WINE_SUITE_START_SLOTS:-} ]] || slot=$(wine_suite_start_slot)
  wine_session_start 2>"$err"; rc=$?
  [[ -z $slot ]] || rmdir "$slot"
  cat "$err" >&2
  ((rc == 0)) || echo "SESSION FAILED: $1 never became ready: $(tail -n 1 "$err")"
  rm -f "$err"
  ((rc == 0)) || return $WINE_SUITE_SESSION_FAILED
}

# Runs one suite (a wine_*suite call) in a subshell of its own, its output in LOG; when its session
# failed, once more in a new session. The first run's output is then kept in LOG's name with .first
# before .log, and LOG's name with .again in place of .log says what ended it. A second session that
# fails too fails the suite.
wine_suite_twice() {  # wine_suite_twice LOG COMMAND...
  local log=$1 rc; shift
  local first=${log%.log}.first.log again=${log%.log}.again
  rm -f "$first" "$again"
  (export WINE_SUITE_RUN=1; "$@") >"$log" 2>&1; rc=$?
  ((rc == WINE_SUITE_SESSION_FAILED)) || return $rc
  mv "$log" "$first"
  sed -n 's/^SESSION FAILED: //p' "$first" | tail -n 1 >"$again"
  (export WINE_SUITE_RUN=2; "$@") >"$log" 2>&1; rc=$?
  ((rc == WINE_SUITE_SESSION_FAILED)) && rc=1
  return $rc
}

# The summary's line for a suite wine_suite_twice ran twice, or nothing.
wine_suite_again_note() {  # wine_suite_again_note LOG NAME
  local again=${1%.log}.again
  [[ -f $again ]] || return 0
  echo "Ran twice: $2, in a new session, as its first session failed: $(cat "$again") (its output: ${1%.log}.first.log)"
}

wine_suite() {
  local dir=$1 name jobs rc=0
  name=$(basename "$dir")
  jobs=$(nproc 2>/dev/null || echo 2)
  source "$WINE_SUITE_ROOT/scripts/lib/wine-session.sh"
  WINE_SESSION_QUIET=1 wine_suite_session_start "the Wine session for $name" || return
  echo "=== tests $name"
  wine_suite_selection default
  wine_suite_ctest "$name" --test-dir "$dir" --output-on-failure -j "$(( jobs > 8 ? 8 : jobs ))" \
    "${WINE_SUITE_SELECTION[@]}" || rc=$?
  ((rc != WINE_SUITE_SESSION_FAILED)) || return $rc
  if [[ ${2:-} == checks ]]; then wine_suite_checks || rc=1; fi
  return $rc
}

# The outside checks (scripts/checks/*), in the caller's session.
wine_suite_checks() {
  local check rc=0
  for check in "$WINE_SUITE_ROOT"/scripts/checks/*; do
    [[ -x $check ]] || continue
    echo "=== check $(basename "$check")"
    "$check" || { echo "FAILED: check $(basename "$check")"; rc=1; }
  done
  return $rc
}

# The outside checks in a session of their own, beside the suites.
wine_checks_session() {
  source "$WINE_SUITE_ROOT/scripts/lib/wine-session.sh"
  WINE_SESSION_QUIET=1 wine_suite_session_start "the Wine session for the outside checks" || return
  wine_suite_checks
}

# Prints the exclusions that apply to DESKTOP, one "NAME<TAB>REASON" a line.
wine_desktop_exclusions() {  # wine_desktop_exclusions DESKTOP
  local desktop=$1 which name reason
  while read -r which name reason; do
    [[ -z $which || $which == \#* ]] && continue
    [[ $which == '*' || $which == "$desktop" ]] || continue
    printf '%s\t%s\n' "$name" "$reason"
  done <"$WINE_SUITE_EXCLUSIONS"
}

# A ctest regex that picks the test NAME alone.
wine_suite_exact() { echo "^$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$1")\$"; }

# The ctest filters that pick a session's tests, one home for the suites that run a whole suite in one
# session and for the queue that shares them among several: sets WINE_SUITE_SELECTION.
#   wine_suite_selection default | quick | desktop DESKTOP [all] | monitors
# (quick: the tests that open no window, those with neither label, for scripts/test --quick)
wine_suite_selection() {
  local n reason names=() exclude
  case $1 in
    default) WINE_SUITE_SELECTION=(-LE monitors) ;;
    quick) WINE_SUITE_SELECTION=(-LE 'window|monitors') ;;
    desktop)
      WINE_SUITE_SELECTION=(-LE monitors)
      [[ ${3:-window} == all ]] || WINE_SUITE_SELECTION+=(-L window)
      while IFS=$'\t' read -r n reason; do
        names+=("$(wine_suite_exact "$n")")
      done < <(wine_desktop_exclusions "$2")
      if ((${#names[@]})); then
        exclude=$(IFS='|'; echo "${names[*]}")
        WINE_SUITE_SELECTION+=(-E "$exclude")
      fi ;;
    monitors) WINE_SUITE_SELECTION=(-R "$WINE_SUITE_PLACE_TESTS|^TwoMonitors\." -E "OnAThickerFrame$") ;;
  esac
}

# The exclusions of DESKTOP as the run names them: "not run on DESKTOP: NAME: REASON" a line.
wine_desktop_exclusions_said() {  # wine_desktop_exclusions_said DESKTOP
  local n reason
  while IFS=$'\t' read -r n reason; do echo "not run on $1: $n: $reason"; done < <(wine_desktop_exclusions "$1")
}

wine_desktop_suite() {
  local dir=$1 desktop=$2 scope=${3:-window} name jobs rc=0
  name=$(basename "$dir")
  jobs=$(nproc 2>/dev/null || echo 2)
  source "$WINE_SUITE_ROOT/scripts/lib/wine-session.sh"
  WINE_SESSION_DESKTOP=$desktop WINE_SESSION_QUIET=1 wine_suite_session_start "the $desktop desktop session for $name" ||
    return
  local what="the window tests"
  [[ $scope == all ]] && what="the whole suite"
  echo "=== tests $name on the $desktop desktop ($what)"
  wine_desktop_exclusions_said "$desktop"
  wine_suite_selection desktop "$desktop" "$scope"
  wine_suite_ctest "$name on $desktop" --test-dir "$dir" --output-on-failure -j "$(( jobs > 8 ? 8 : jobs ))" \
    "${WINE_SUITE_SELECTION[@]}" || rc=$?
  echo "($desktop: $(wine_desktop_exclusions "$desktop" | wc -l) tests listed above not run, each with its reason)"
  return $rc
}

wine_monitors_suite() {
  local dir=$1 name jobs rc=0
  name=$(basename "$dir")
  jobs=$(nproc 2>/dev/null || echo 2)
  source "$WINE_SUITE_ROOT/scripts/lib/wine-session.sh"
  WINE_SESSION_MONITORS=2 WINE_SESSION_QUIET=1 wine_suite_session_start "the two-monitor session for $name" ||
    return
  echo "=== tests $name on two monitors (the tests about places, and those of two monitors)"
  wine_suite_selection monitors
  wine_suite_ctest "$name on two monitors" --test-dir "$dir" --output-on-failure -j "$(( jobs > 8 ? 8 : jobs ))" \
    "${WINE_SUITE_SELECTION[@]}" || rc=$?
  return $rc
}
