// Brings the cover where it can be seen, at start and after a display change, and tells the place
// record who moved it.
#include "place/on_monitor_win32.h"

#include <cstddef>
#include <cstdint>

#include "place/on_monitor.h"
#include "place/outline_win32.h"
#include "place/place_record.h"
#include "settings/settings.h"

namespace {

// Posted to the cover to go back once the display change, and whatever the system does with the
// message, has been handled.
constexpr UINT kGoBackMessage = WM_APP + 27;

// At logon Windows may not know every monitor yet when a program of the Startup folder starts, and
// in a freshly started Wine session a 32-bit program was seen to find only the primary for a moment,
// with no display change to tell of the rest. So a cover shown elsewhere at start looks again every
// two seconds for its first minute, and goes back to its place once that is on a monitor.
constexpr UINT_PTR kStartLookTimer = 27;
constexpr UINT kStartLookMs = 2000;
constexpr int kStartLooks = 30;
int gStartLooksLeft = 0;

// More than any cockpit has; the rest are not looked at.
constexpr size_t kMostMonitors = 16;

struct Monitors {
  MonitorArea Areas[kMostMonitors];
  size_t Count = 0;
};

CoverOutline OutlineOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT RectOf(const CoverOutline& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  Monitors& m = *reinterpret_cast<Monitors*>(data);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (m.Count < kMostMonitors && GetMonitorInfoA(monitor, &info))
    m.Areas[m.Count++] = {OutlineOf(info.rcMonitor), OutlineOf(info.rcWork)};
  return TRUE;
}

Monitors ReadMonitors() {
  Monitors m;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&m));
  return m;
}

// What the frame of a style adds to a client, before there is a window of it.
SIZE FrameOf(DWORD style) {
  RECT r = {0, 0, 0, 0};
  AdjustWindowRectEx(&r, style, FALSE, 0);
  return {r.right - r.left, r.bottom - r.top};
}

// While the cover moves itself here.
bool gMovingItself = false;

void GoBack(HWND window) {
  // A minimised or maximised window has a place of the system's.
  if (IsIconic(window) || IsZoomed(window)) return;
  RECT now;
  GetWindowRect(window, &now);
  const OutlineSize frame = StyleFrame(window);
  CoverOutline back;
  if (!PlaceToGoBackTo(OutlineOf(now), frame.Width, frame.Height, back)) return;
  const Monitors monitors = ReadMonitors();
  // With no monitor read, nothing says the place is off every one.
  const bool on_a_monitor = monitors.Count == 0 || MeetsAMonitor(back, monitors.Areas, monitors.Count);
  if (!on_a_monitor) back = OnNearestMonitor(back, monitors.Areas, monitors.Count);
  gMovingItself = true;
  SetWindowPos(window, nullptr, back.Left, back.Top, back.Right - back.Left, back.Bottom - back.Top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  gMovingItself = false;
  NoteWentBack(on_a_monitor);
}

}  // namespace

RECT StartOutline(int32_t x, int32_t y, int32_t client_width, int32_t client_height, DWORD style) {
  const SIZE frame = FrameOf(style);
  bool size_is_the_files =
      !IsSizeNoCoverSaves(client_width, frame.cx) && !IsSizeNoCoverSaves(client_height, frame.cy);
  if (!size_is_the_files) {
    client_width = SettingsDefault::TailleWindowX;
    client_height = SettingsDefault::TailleWindowY;
  } else if (ShownSize(client_width, frame.cx) != client_width || ShownSize(client_height, frame.cy) != client_height) {
    client_width = ShownSize(client_width, frame.cx);
    client_height = ShownSize(client_height, frame.cy);
    size_is_the_files = false;
  }
  const CoverOutline saved = {x, y, x + client_width + frame.cx, y + client_height + frame.cy};
  const Monitors monitors = ReadMonitors();
  const bool place_is_the_files = monitors.Count == 0 || MeetsAMonitor(saved, monitors.Areas, monitors.Count);
  const CoverOutline shown = place_is_the_files ? saved : OnNearestMonitor(saved, monitors.Areas, monitors.Count);
  StartPlaceRecord(shown, place_is_the_files, size_is_the_files);
  return RectOf(shown);
}

bool KeepCoverSeen(HWND window, UINT message, WPARAM wparam, bool users_own) {
  switch (message) {
    case kGoBackMessage:
      GoBack(window);
      return true;
    case WM_CREATE:
      if (PlaceIsShownForThisRun()) {
        gStartLooksLeft = kStartLooks;
        SetTimer(window, kStartLookTimer, kStartLookMs, nullptr);
      }
      return false;
    case WM_TIMER:
      if (wparam != kStartLookTimer) return false;
      if (--gStartLooksLeft <= 0 || !PlaceIsShownForThisRun()) KillTimer(window, kStartLookTimer);
      GoBack(window);
      return true;
    case WM_DISPLAYCHANGE:
      NoteDisplayChange(GetTickCount64());
      PostMessageA(window, kGoBackMessage, 0, 0);
      return false;
    case WM_WINDOWPOSCHANGED: {
      // A minimised window's outline is its icon's, which is no place of the cover's.
      if (IsIconic(window)) return false;
      RECT now;
      GetWindowRect(window, &now);
      const PlaceChangeBy who =
          gMovingItself ? PlaceChangeBy::Cover : users_own ? PlaceChangeBy::User : PlaceChangeBy::Other;
      if (NotePlaceChange(OutlineOf(now), who, GetTickCount64())) PostMessageA(window, kGoBackMessage, 0, 0);
      return false;
    }
    default:
      return false;
  }
}
