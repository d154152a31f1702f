#!/usr/bin/env bash
# The borderless runs of the placing suite once more on a thicker frame than Wine's default: in a
# copy of the session's prefix whose window metrics ask for a 30 px caption and 4 px borders (Wine
# reads them when its server starts), on a display of its own. A second prefix's desktop on the
# session's display would slow every later window of the session, and the suite's own prefix must
# keep its frame, so nothing of this run is shared with the tests beside it.
# usage: thick_frame_test.sh <wine-run> <place_e2e_test.exe>
set -uo pipefail
run=$1 exe=$2
[[ -n ${DISPLAY:-} && -n ${WINEPREFIX:-} ]] || { echo "needs the Wine session of scripts/test (DISPLAY, WINEPREFIX)"; exit 1; }
source "$(dirname "$0")/../../../scripts/lib/wine-session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrivo-frame.XXXXXX")
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 </dev/null
  WINEPREFIX=$work/prefix timeout 10 wineserver -w >/dev/null 2>&1 </dev/null
  wine_display_stop
  rm -rf "$work"
}
trap cleanup EXIT
wine_display_start "$work" || { echo "FAIL: no display of its own"; exit 1; }

# The registry files on disk may lag behind the running server: ours is written again below anyway.
# The temporary folders are left behind: the suites beside this one write their scratch there as it
# is copied, and tar fails on a file that changes under it. The server also saves its registry now
# and then, a new file renamed over the old one in the prefix's top folder: each file is read whole,
# old or new, so tar's "file changed as we read it" (its status 1) is no fault of the copy.
mkdir "$work/prefix"
(cd "$WINEPREFIX" && tar --warning=no-file-changed --exclude=./wineserver --exclude='./drive_c/users/*/Temp/*' \
   --exclude='./drive_c/users/*/AppData/Local/Temp/*' --exclude='./drive_c/windows/temp/*' -cf - .) |
  (cd "$work/prefix" && tar -xf -)
copied=("${PIPESTATUS[@]}")
((copied[0] <= 1 && copied[1] == 0)) || { echo "FAIL: the prefix could not be copied (tar ${copied[*]})"; exit 1; }
export WINEPREFIX=$work/prefix

# Like the session's own start: every stream of the first wine process on /dev/null, in its own session,
# so the helpers it leaves behind hold no pipe of ctest's.
start_server() {
  setsid wineserver -p </dev/null >/dev/null 2>&1 || return 1
  wine cmd /c exit </dev/null >/dev/null 2>&1
}
start_server || { echo "FAIL: no wineserver for the copy"; exit 1; }
metrics='HKCU\Control Panel\Desktop\WindowMetrics'
wine reg add "$metrics" /v CaptionHeight /t REG_SZ /d -450 /f </dev/null >/dev/null 2>&1
wine reg add "$metrics" /v BorderWidth /t REG_SZ /d -60 /f </dev/null >/dev/null 2>&1
wine reg add "$metrics" /v PaddedBorderWidth /t REG_SZ /d -60 /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 </dev/null
timeout 10 wineserver -w >/dev/null 2>&1 </dev/null
start_server || { echo "FAIL: the copy's wineserver did not start again"; exit 1; }
{ wine_session_keep "$work" && WINE_SESSION_READY_SECONDS=60 wine_session_wait_ready "$work"; } ||
  { echo "FAIL: the copy's session does not start programs"; exit 1; }

# 22 by 53: what these metrics draw around a client area (measured under Wine 8).
OMBRIVO_EXPECT_FRAME=22x53 "$run" "$exe" --gtest_filter='CoverPlacing.BorderlessRuns*' </dev/null
