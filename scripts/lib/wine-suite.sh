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
WINE_SUITE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WINE_SUITE_EXCLUSIONS=$WINE_SUITE_ROOT/tests/win/desktop-exclusions.txt
# The window tests about places, as ctest names them: start and exit, Sans Bordure both ways, the
# arrow keys, drags, small covers, a place partly off the screen.
WINE_SUITE_PLACE_TESTS='^(CoverExe|CoverPlacing|CoverPlaceKept|SmallCovers|ArrowTaps)\.'

wine_suite() {
  local dir=$1 name jobs check rc=0
  name=$(basename "$dir")
  jobs=$(nproc 2>/dev/null || echo 2)
  source "$WINE_SUITE_ROOT/scripts/lib/wine-session.sh"
  WINE_SESSION_QUIET=1 wine_session_start || { echo "FAILED: wine session for $name"; return 1; }
  echo "=== tests $name"
  ctest --test-dir "$dir" --output-on-failure -j "$(( jobs > 8 ? 8 : jobs ))" -LE monitors || rc=1
  if [[ ${2:-} == checks ]]; then
    for check in "$WINE_SUITE_ROOT"/scripts/checks/*; do
      [[ -x $check ]] || continue
      echo "=== check $(basename "$check")"
      "$check" || { echo "FAILED: check $(basename "$check")"; rc=1; }
    done
  fi
  return $rc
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

wine_desktop_suite() {
  local dir=$1 desktop=$2 scope=${3:-window} name jobs rc=0 names=() n reason
  name=$(basename "$dir")
  jobs=$(nproc 2>/dev/null || echo 2)
  source "$WINE_SUITE_ROOT/scripts/lib/wine-session.sh"
  WINE_SESSION_DESKTOP=$desktop WINE_SESSION_QUIET=1 wine_session_start ||
    { echo "FAILED: $desktop desktop session for $name"; return 1; }
  local what="the window tests"
  [[ $scope == all ]] && what="the whole suite"
  echo "=== tests $name on the $desktop desktop ($what)"
  while IFS=$'\t' read -r n reason; do
    echo "not run on $desktop: $n: $reason"
    names+=("^$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$n")\$")
  done < <(wine_desktop_exclusions "$desktop")
  local filter=(-LE monitors) exclude
  [[ $scope == all ]] || filter+=(-L window)
  if ((${#names[@]})); then
    exclude=$(IFS='|'; echo "${names[*]}")
    filter+=(-E "$exclude")
  fi
  ctest --test-dir "$dir" --output-on-failure -j "$(( jobs > 8 ? 8 : jobs ))" "${filter[@]}" || rc=1
  echo "($desktop: ${#names[@]} tests listed above not run, each with its reason)"
  return $rc
}

wine_monitors_suite() {
  local dir=$1 name jobs rc=0
  name=$(basename "$dir")
  jobs=$(nproc 2>/dev/null || echo 2)
  source "$WINE_SUITE_ROOT/scripts/lib/wine-session.sh"
  WINE_SESSION_MONITORS=2 WINE_SESSION_QUIET=1 wine_session_start ||
    { echo "FAILED: two-monitor session for $name"; return 1; }
  echo "=== tests $name on two monitors (the tests about places, and those of two monitors)"
  ctest --test-dir "$dir" --output-on-failure -j "$(( jobs > 8 ? 8 : jobs ))" \
    -R "$WINE_SUITE_PLACE_TESTS|^TwoMonitors\." -E "OnAThickerFrame$" || rc=1
  return $rc
}
