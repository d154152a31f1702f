# The stand-in's control channel from a shell script: OmbrivoStandin.exe --send COMMAND, with a start
# that a busy Wine session refuses asked again. Wine then falls back to its start.exe, which prints
# "Application could not be started, ..." on standard output in place of the stand-in's answer; such a
# start is asked again within 10 s, and standard error says so: a start refused, not a check run again.
# Used by scripts/run, its tour (scripts/lib/tour) and the screen tests. Source this file, then set
# standin_cmd to the command that starts the stand-in (for example: standin_cmd=(wine ./OmbrivoStandin.exe)).
standin_cmd=()

# start_refused FILE: FILE holds what a start printed on standard output, and that is Wine's start.exe
# saying it refused the start. A FILE its caller has removed (the start was taken) is no refusal.
start_refused() { [[ $(head -c 40 "$1" 2>/dev/null) == "Application could not be started"* ]]; }

# standin_ask FILE COMMAND...: the stand-in's answer to COMMAND, as it wrote it (CR LF), into FILE;
# the exit status is the stand-in's. Fails (status 125) when every start for 10 s was refused.
standin_ask() {
  local file=$1 end=$((SECONDS + 10)) rc; shift
  while :; do
    # (&& ||: a caller under set -e gets the status, not an exit)
    "${standin_cmd[@]}" --send "$@" </dev/null >"$file" 2>/dev/null && rc=0 || rc=$?
    start_refused "$file" || return $rc
    if ((SECONDS >= end)); then
      echo "Wine refused every start of the stand-in for \"--send $*\" for 10 s: $(head -c 200 "$file" | tr -d '\r')" >&2
      return 125
    fi
    echo "Wine refused to start the stand-in for \"--send $*\"; starting it again" >&2
    sleep 0.2
  done
}

# send COMMAND...: the stand-in's answer on standard output, its CRs dropped; the stand-in's status.
send() {
  local file rc
  file=$(mktemp)
  standin_ask "$file" "$@" && rc=0 || rc=$?
  tr -d '\r' <"$file"
  rm -f "$file"
  return $rc
}

# standin_settings FILE: the settings file that lays a cover on the stand-in's gauge (its answer to
# cover-ini, with its Windows line ends) into FILE. FILE is written only with that answer: anything
# else leaves it alone, is quoted on standard error, and fails.
standin_settings() {
  local file=$1 tmp
  tmp=$(mktemp)
  if standin_ask "$tmp" cover-ini && [[ $(head -n 1 "$tmp" | tr -d '\r') == "[system]" ]]; then
    cat "$tmp" >"$file"
    rm -f "$tmp"
    return 0
  fi
  echo "the stand-in did not answer cover-ini with a settings file: it said \"$(head -c 200 "$tmp" | tr -d '\r')\"" >&2
  rm -f "$tmp"
  return 1
}

# start_retried NAME OUT COMMAND...: runs COMMAND (standard output into OUT) until the busy session
# takes it: a start refused (start.exe's message in OUT, and the start ends) is made again within 10 s,
# and standard error names NAME; then the status is COMMAND's. Run it in the background in a subshell,
# ( start_retried ... ) &, whose TERM ends the start it is running too.
start_retried() {
  local name=$1 out=$2 end=$((SECONDS + 10)) child= rc; shift 2
  trap '[[ -n $child ]] && kill "$child" 2>/dev/null; exit 143' TERM
  while :; do
    "$@" </dev/null >"$out" 2>/dev/null &
    child=$!
    wait "$child" && rc=0 || rc=$?
    start_refused "$out" && ((SECONDS < end)) || return $rc
    echo "Wine refused to start $name; starting it again" >&2
    sleep 0.2
  done
}

# standin_start OPTION...: starts the stand-in with OPTIONs in the background through start_retried
# (whose process id is in standin_pid; its TERM ends the stand-in) and waits until it answers (up to
# 30 s); when it never answers, standard error says what its start printed and whether it still runs.
standin_start() {
  local out end=$((SECONDS + 30)) said
  out=$(mktemp)
  ( start_retried "the stand-in" "$out" "${standin_cmd[@]}" "$@" ) &
  standin_pid=$!
  until [[ $(send ping 2>/dev/null) == pong ]]; do
    if ((SECONDS >= end)); then
      said=$(head -c 200 "$out" | tr -d '\r' | tr '\n' ' ')
      kill -0 "$standin_pid" 2>/dev/null && said="${said:+$said; }its start still runs" || said="${said:+$said; }its start ended"
      echo "the stand-in did not start: $said" >&2
      rm -f "$out"
      return 1
    fi
    sleep 0.3
  done
  rm -f "$out"
}

# standin_wait_polled N: waits until the stand-in has served N exchanges (a client has shaken hands
# and polled), up to 30 s; fails, saying so, when it has not.
standin_wait_polled() {
  local end=$((SECONDS + 30)) served
  while :; do
    served=$(send stats 2>/dev/null | awk '{ print $2 + 0 }')
    ((${served:-0} >= $1)) && return 0
    ((SECONDS < end)) || { echo "the stand-in served ${served:-no} exchanges in 30 s, want $1" >&2; return 1; }
    sleep 0.3
  done
}
