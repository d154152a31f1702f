# One Windows suite under Wine, in a session of its own (own prefix, display and wineserver), so the
# stand-ins of two suites never see each other and both can run side by side. Source this file, then
# call wine_suite in a subshell of its own: the session ends with that subshell.
#   wine_suite BUILD_DIR [checks]   the build's ctest suite; with "checks", scripts/checks/* after it,
#                                   in the same session
WINE_SUITE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

wine_suite() {
  local dir=$1 name jobs check rc=0
  name=$(basename "$dir")
  jobs=$(nproc 2>/dev/null || echo 2)
  source "$WINE_SUITE_ROOT/scripts/lib/wine-session.sh"
  WINE_SESSION_QUIET=1 wine_session_start || { echo "FAILED: wine session for $name"; return 1; }
  echo "=== tests $name"
  ctest --test-dir "$dir" --output-on-failure -j "$(( jobs > 8 ? 8 : jobs ))" || rc=1
  if [[ ${2:-} == checks ]]; then
    for check in "$WINE_SUITE_ROOT"/scripts/checks/*; do
      [[ -x $check ]] || continue
      echo "=== check $(basename "$check")"
      "$check" || { echo "FAILED: check $(basename "$check")"; rc=1; }
    done
  fi
  return $rc
}
