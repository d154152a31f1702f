# The tests of one kind of Wine session (Wine's own window handling, openbox, two monitors), shared
# out among several sessions of that kind: each suite's tests are listed once in a queue, and every
# session takes the next test as soon as its last one has ended. So the sessions end together however
# long each test takes, on a quiet machine or a busy one, with no table of test times to keep.
# Each session runs one test at a time, so a test that needs the display alone (the window tests,
# which judge pixels) has it, as has a test that starts the stand-in. Source this file after
# wine-suite.sh.
#   wine_queue_fill QUEUE DIR ctest-filters...   lists DIR's tests that the filters pick onto QUEUE
#   wine_queue_worker QUEUE RESULTS WHAT         one session of the caller's kind (the WINE_SESSION_*
#                                                variables), taking tests from QUEUE until none is
#                                                left; one line a test in RESULTS: "ARCH NAME passed
#                                                MS WHAT" or "ARCH NAME failed MS WHAT" (MS: how long
#                                                its ctest took; WHAT: the session)
# A worker whose session failed (never ready, or its wineserver ended while none of its tests had
# failed) gives its test back and exits WINE_SUITE_SESSION_FAILED, so wine_suite_twice runs it once more
# in a new session, which goes on with the queue: the tests that passed stand, the one cut short runs
# again. A test that failed is never run again.

# Test names as ctest lists them, with ctest's own discovery; lists are read in a Wine session, since
# discovery runs the test programs. Ordered longest first where an earlier run left its times
# (Testing/Temporary/CTestCostData.txt), else in ctest's order.
wine_queue_fill() {  # wine_queue_fill QUEUE DIR ctest-filters...
  local queue=$1 dir=$2 costs names
  shift 2
  names=$(ctest --test-dir "$dir" -N "$@" | sed -nE 's/^ *Test +#[0-9]+: (.*)$/\1/p') || return 1
  [[ -n $names ]] || { echo "wine-queue: no tests listed in $dir for: $*" >&2; return 1; }
  costs=$dir/Testing/Temporary/CTestCostData.txt
  if [[ -s $costs ]]; then
    # The cost file: "NAME RUNS SECONDS" a line, then "---" and the tests that failed last.
    awk -v dir="$dir" 'NR == FNR { if ($0 == "---") done = 1; else if (!done) cost[$1] = $3; next }
                       { printf "%s %s %s\n", (($0 in cost) ? cost[$0] : 0), dir, $0 }' "$costs" - <<<"$names"
  else
    awk -v dir="$dir" '{ printf "%s %s %s\n", 0, dir, $0 }' <<<"$names"
  fi >>"$queue.unsorted"
}

# Puts the queue in order once every suite of its kind is on it: the longest first, ties in listing order.
wine_queue_close() {  # wine_queue_close QUEUE
  sort -s -k1,1gr "$1.unsorted" | cut -d' ' -f2- >"$1"
  rm -f "$1.unsorted"
}

# Takes the queue's first test ("DIR NAME"), or fails when none is left. A lock of its own folder
# (mkdir is atomic), since the Wine processes a session starts would hold a lock on an open file.
wine_queue_lock() { until mkdir "$1.lock" 2>/dev/null; do sleep 0.05; done; }
wine_queue_take() {  # wine_queue_take QUEUE
  local line
  wine_queue_lock "$1"
  line=$(head -n 1 "$1" 2>/dev/null)
  [[ -z $line ]] || sed -i 1d "$1"
  rmdir "$1.lock"
  [[ -n $line ]] && echo "$line"
}
wine_queue_give_back() {  # wine_queue_give_back QUEUE LINE
  wine_queue_lock "$1"
  { echo "$2"; cat "$1"; } >"$1.new" && mv "$1.new" "$1"
  rmdir "$1.lock"
}

# ctest's frame around one test's run, which says nothing when its test passed: the test's own line,
# its output on failure, and the watchdog's lines stay.
wine_queue_trim() {
  sed -u -E '/^(Internal ctest changing|Test project |Errors while running CTest)/d; /^ *Start +[0-9]+: /d; /^$/d
             /^[0-9]+% tests passed/d; /^Total Test time/d; /^Label Time Summary:/d; /^ *[A-Za-z_]+ += +[0-9.]+ sec\*proc/d
             /^The following tests (passed|FAILED):/d; /^\t/d'
}

wine_queue_worker() {  # wine_queue_worker QUEUE RESULTS WHAT
  # A session started for nothing costs a start: none when the queue is already empty.
  [[ -s $1 ]] || { echo "(no test left for $3)"; return 0; }
  source "$WINE_SUITE_ROOT/scripts/lib/wine-session.sh"
  WINE_SESSION_QUIET=1 wine_suite_session_start "$3" || return
  wine_queue_run "$@"
}

# The lists of every queue, made in a session that then takes its share of the first queue's tests.
# Each kind's queue is FOLDER/KIND; FOLDER/listed says the lists are made (so a second session, after a
# first that failed, takes tests without listing them again).
#   wine_queue_list FOLDER RESULTS WHAT "KIND SELECTION..."... -- DIR...
# where each SELECTION is wine_suite_selection's arguments; the first KIND is the one it then takes.
wine_queue_list() {
  local folder=$1 results=$2 what=$3 kinds=() dir kind pick before
  shift 3
  while [[ $1 != -- ]]; do kinds+=("$1"); shift; done
  shift
  source "$WINE_SUITE_ROOT/scripts/lib/wine-session.sh"
  WINE_SESSION_QUIET=1 wine_suite_session_start "$what" || return
  if [[ ! -e $folder/listed ]]; then
    # Each build's first ctest finds its tests by running its test programs: both builds at once.
    local listing=()
    for dir; do ctest --test-dir "$dir" -N >/dev/null 2>&1 & listing+=($!); done
    wait "${listing[@]}"
    for pick in "${kinds[@]}"; do
      kind=${pick%% *}
      rm -f "$folder/$kind" "$folder/$kind.unsorted" "$folder/$kind.counts"
      for dir; do
        wine_suite_selection ${pick#* }
        before=$(cat "$folder/$kind.unsorted" 2>/dev/null | wc -l)
        wine_queue_fill "$folder/$kind" "$dir" "${WINE_SUITE_SELECTION[@]}" || return 1
        # How many tests each build has in each queue: the summary's count of what must have run.
        echo "$(basename "$dir") $(($(wc -l <"$folder/$kind.unsorted") - before))" >>"$folder/$kind.counts"
      done
      wine_queue_close "$folder/$kind"
    done
    touch "$folder/listed"
  fi
  kind=${kinds[0]%% *}
  wine_queue_run "$folder/$kind" "$results" "$what"
}

# Takes tests from QUEUE in the caller's session until none is left.
wine_queue_run() {  # wine_queue_run QUEUE RESULTS WHAT
  local queue=$1 results=$2 what=$3 line dir name rc failed=0 server began took=0
  server=$(wine_session_server_pid) || server=
  echo "=== $what"
  while line=$(wine_queue_take "$queue"); do
    dir=${line%% *} name=${line#* }
    # A server that ended between two tests would be started anew by the next test's first program,
    # without the session's settings: the session is lost.
    if [[ -n $server ]] && ! wine_session_alive "$server"; then
      rc=$WINE_SUITE_SESSION_FAILED took=0
      echo "STALL: $what: its wineserver (pid $server) ended between two tests"
      ((failed > 0)) || echo "SESSION FAILED: its wineserver (pid $server) ended between two tests, before $name"
    else
      began=$(date +%s%3N)
      wine_suite_ctest "$what" --test-dir "$dir" --output-on-failure --no-tests=error \
        -R "$(wine_suite_exact "$name")" | wine_queue_trim
      rc=${PIPESTATUS[0]}
      took=$(($(date +%s%3N) - began))
    fi
    if ((rc == WINE_SUITE_SESSION_FAILED)); then
      if ((failed > 0)); then
        # A session in which a test had failed is not taken for Wine's failure: no new session.
        echo "(not run again: $failed tests had failed before the wineserver ended)"
        echo "$(basename "$dir") $name failed $took $what" >>"$results"
        return 1
      fi
      wine_queue_give_back "$queue" "$line"
      return $rc
    fi
    if ((rc == 0)); then
      echo "$(basename "$dir") $name passed $took $what" >>"$results"
    else
      failed=$((failed + 1))
      echo "$(basename "$dir") $name failed $took $what" >>"$results"
    fi
  done
  ((failed == 0))
}
