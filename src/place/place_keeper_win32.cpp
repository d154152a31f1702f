// Puts the cover back where it was shown when a window manager moves it on its own just after the
// show. Under Windows, and under Wine without a window manager, no such move ever comes.
#include "place/place_keeper_win32.h"

#include "place/outline.h"
#include "place/place_keeper.h"

namespace {

// Posted to the cover to put it back once the display's answers read with the pull are handled:
// put back from inside the pull's own handling, the next of those answers moves it again.
constexpr UINT kPutBackMessage = WM_APP + 22;

struct PendingPutBack {
  bool Pending = false;
  RECT Pulled = {};  // where the window manager left it
  RECT Back = {};
};
PendingPutBack gPending;

// Whether the window was maximised at its last change of place or state (a minimised one passes
// over), and whether the user's drag or size loop runs.
bool gWasMaximised = false;
bool gInSizeMoveLoop = false;

CoverOutline OutlineOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT RectOf(const CoverOutline& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void Forget() {
  StopWatchingPlace();
  gPending.Pending = false;
}

void PutBack(HWND window) {
  if (!gPending.Pending) return;
  gPending.Pending = false;
  RECT now;
  GetWindowRect(window, &now);
  // Moved again meanwhile, by the window manager or anyone: that place stays.
  if (!SameRect(now, gPending.Pulled) || IsIconic(window) || IsZoomed(window)) return;
  const RECT& b = gPending.Back;
  SetWindowPos(window, nullptr, b.left, b.top, b.right - b.left, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The monitor a place asked for lies on; false for a minimised or maximised window, whose place is
// the system's.
bool MonitorOfPlace(HWND window, const RECT& asked, CoverOutline& monitor) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (IsIconic(window) || IsZoomed(window) ||
      !GetMonitorInfoA(MonitorFromRect(&asked, MONITOR_DEFAULTTONEAREST), &info))
    return false;
  monitor = OutlineOf(info.rcMonitor);
  return true;
}

// The change of place or state just made; true when the cover leaves maximised elsewhere than it
// stood before, and is to go back there.
bool KeepPlaceAfterMaximise(HWND window) {
  const bool minimised = IsIconic(window) != FALSE;
  const MaximiseChange change = {gWasMaximised, IsZoomed(window) != FALSE, minimised, gInSizeMoveLoop};
  if (!minimised) gWasMaximised = change.Maximised;
  RECT now;
  GetWindowRect(window, &now);
  CoverOutline restored, back;
  if (!RestoredOutline(restored) || !PlaceAfterMaximise(change, OutlineOf(now), restored, back)) return false;
  StopWatchingPlace();
  gPending = {true, now, RectOf(back)};
  PostMessageA(window, kPutBackMessage, 0, 0);
  return true;
}

}  // namespace

void WatchCoverPlace(HWND window, const RECT& asked) {
  // A pull read before this call is still to be answered: the put-back takes it home.
  if (gPending.Pending) return;
  CoverOutline monitor;
  if (!MonitorOfPlace(window, asked, monitor)) {
    StopWatchingPlace();
    return;
  }
  WatchShownPlace(OutlineOf(asked), monitor, GetTickCount64());
}

bool KeepCoverPlace(HWND window, UINT message) {
  switch (message) {
    case kPutBackMessage:
      PutBack(window);
      return true;
    case WM_EXITSIZEMOVE:
      gInSizeMoveLoop = false;
      return false;
    case WM_ENTERSIZEMOVE:
      gInSizeMoveLoop = true;
      Forget();
      return false;
    case WM_SYSCOMMAND:
    case WM_SYSKEYDOWN:
    case WM_NCLBUTTONDOWN:
      // The user takes the cover in hand: the system menu, a drag or a size. (The arrow keys' nudges
      // keep the watch, moved with them: KeepNudgedPlace.)
      Forget();
      return false;
    case WM_WINDOWPOSCHANGED:
      break;
    default:
      return false;
  }
  if (KeepPlaceAfterMaximise(window)) return false;
  if (!WatchingPlace()) return false;
  // A sent message from another thread: another program moved or sized the cover, which is its
  // right; a window manager's move comes from the thread's own reading of the display.
  if (IsIconic(window) || IsZoomed(window) || InSendMessage()) {
    Forget();
    return false;
  }
  RECT now;
  GetWindowRect(window, &now);
  CoverOutline back;
  if (!PlaceToPutBack(OutlineOf(now), GetTickCount64(), back)) return false;
  gPending = {true, now, RectOf(back)};
  PostMessageA(window, kPutBackMessage, 0, 0);
  return false;
}

void KeepNudgedPlace(HWND window, const RECT& now, const CoverNudge& nudge) {
  NudgeWatchedPlace(nudge);
  // The pull was read and its put-back is posted: the nudge moves the pulled cover, and the put-back
  // takes it to the asked place nudged the same.
  if (gPending.Pending) {
    gPending.Pulled = RectOf(Nudged(OutlineOf(gPending.Pulled), nudge));
    gPending.Back = RectOf(Nudged(OutlineOf(gPending.Back), nudge));
    return;
  }
  // xfwm4 answers a program's size of a window partly off its monitor as it answers a map: it pulls
  // the window onto the monitor (a move alone it leaves where asked).
  if (nudge.Dw == 0 && nudge.Dh == 0) return;
  const CoverOutline before = OutlineOf(now), sized = Nudged(before, nudge);
  CoverOutline monitor;
  if (MonitorOfPlace(window, RectOf(sized), monitor)) WatchSizedPlace(before, sized, monitor, GetTickCount64());
}
