// The window side of keeping the cover seen above (cover_restack.h): what the foreground window is,
// whose it is and where, what lies above the cover in Win32's z-order, and the restack itself.
#include "cover/cover_restack.h"

#include <windows.h>

#include <cstdint>

#include "cover/cover_window_win32.h"

namespace {

// Windows above a top-most cover are other top-most windows; a few at most. The walk is bounded
// all the same, in case a z-order changes under it.
constexpr int kMostWindowsAbove = 64;

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Another process's visible window whose outline overlaps the cover's. Windows of this process (the
// cover's menu, a dialog) never count.
bool OtherProgramsWindowOver(HWND window, const RECT& cover) {
  if (window == nullptr || window == CoverWindow) return false;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == 0 || pid == GetCurrentProcessId()) return false;
  if (!IsWindowVisible(window) || IsIconic(window)) return false;
  RECT r;
  return GetWindowRect(window, &r) != FALSE && Overlap(r, cover);
}

// On Windows another top-most window can come above the cover without the foreground changing (one
// of its own windows was already active, or it restacked itself): what lies before the cover.
// first is the window just before the cover.
bool OtherProgramsWindowAbove(HWND first, const RECT& cover) {
  HWND w = first;
  for (int n = 0; w != nullptr && n < kMostWindowsAbove; ++n, w = GetWindow(w, GW_HWNDPREV)) {
    if (OtherProgramsWindowOver(w, cover)) return true;
  }
  return false;
}

bool CoverRect(RECT& r) {
  return IsWindowVisible(CoverWindow) && !IsIconic(CoverWindow) && GetWindowRect(CoverWindow, &r) != FALSE;
}

// HWND_TOPMOST alone changes nothing where Win32 already has the cover first (under Wine it does,
// whatever the screen shows): out of the top-most band and back in puts it on top of that band, on
// the screen too. Neither takes activation.
void Restack() {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  SetWindowPos(CoverWindow, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  SetWindowPos(CoverWindow, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
}

}  // namespace

void KeepCoverAbove() {
  if (CoverWindow == nullptr) return;
  HWND foreground = GetForegroundWindow();
  const uint64_t now = GetTickCount64();
  RECT cover;
  switch (NextStackLook(reinterpret_cast<uintptr_t>(foreground), now)) {
    case StackLook::Nothing:
      return;
    case StackLook::FollowUp:
      Restack();
      return;
    case StackLook::NewForeground:
      if (!CoverRect(cover)) return;
      if (RestackAfterLook(OtherProgramsWindowOver(foreground, cover) ||
                               OtherProgramsWindowAbove(GetWindow(CoverWindow, GW_HWNDPREV), cover),
                           now))
        Restack();
      return;
    case StackLook::Above: {
      // Mostly nothing lies before the cover: one call, and the pass goes on.
      HWND first = GetWindow(CoverWindow, GW_HWNDPREV);
      if (first == nullptr || !CoverRect(cover)) return;
      if (RestackAfterLook(OtherProgramsWindowAbove(first, cover), now)) Restack();
      return;
    }
  }
}
