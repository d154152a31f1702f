// The window side of keeping the cover seen above (cover_restack.h): what the foreground window is,
// whose it is and where, what lies above the cover in Win32's z-order, and the restack itself.
#include "cover/cover_restack.h"

#include <windows.h>

#include <cstdint>

#include "cover/cover_window.h"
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

// The first window of another program over the cover that lies before it in Win32's order (on
// Windows another top-most window can come there without the foreground changing: one of its own
// windows was already active, or it restacked itself), as a number; 0: none.
uint64_t OtherProgramsWindowBefore(const RECT& cover) {
  HWND w = GetWindow(CoverWindow, GW_HWNDPREV);
  for (int n = 0; w != nullptr && n < kMostWindowsAbove; ++n, w = GetWindow(w, GW_HWNDPREV)) {
    if (OtherProgramsWindowOver(w, cover)) return reinterpret_cast<uintptr_t>(w);
  }
  return 0;
}

// Whether another program's visible window lies under the cover, overlapping it: Wine's own stacking
// may show it above the cover while Win32's order has it after. Bounded like the walk above, by the
// windows a desktop holds.
constexpr int kMostWindowsBelow = 1024;
bool OtherProgramsWindowUnder(const RECT& cover) {
  HWND w = GetWindow(CoverWindow, GW_HWNDNEXT);
  for (int n = 0; w != nullptr && n < kMostWindowsBelow; ++n, w = GetWindow(w, GW_HWNDNEXT)) {
    if (OtherProgramsWindowOver(w, cover)) return true;
  }
  return false;
}

// HWND_TOPMOST alone changes nothing where Win32 already has the cover first (under Wine it does,
// whatever the screen shows): a window of this process that is never shown is put first in the
// top-most band, and the cover then before it, a change of Win32's order that Wine makes on the
// screen too. Out of the top-most band and back in would do the same, but leaves the cover without
// WS_EX_TOPMOST for a moment, which another program reading its style (a test, a window tool) sees,
// since a restack now comes at every show. Neither call takes activation.
HWND gStepAside = nullptr;

void MakeStepAside() {
  if (gStepAside != nullptr && IsWindow(gStepAside)) return;
  gStepAside = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "STATIC", "", WS_POPUP, 0, 0, 1, 1,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void Restack() {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  MakeStepAside();
  if (gStepAside != nullptr) {
    SetWindowPos(gStepAside, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
  } else {
    SetWindowPos(CoverWindow, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  }
  SetWindowPos(CoverWindow, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
}

}  // namespace

void OpenRestackAside() { MakeStepAside(); }

void KeepCoverAbove() {
  if (CoverWindow == nullptr) return;
  StackFacts facts;
  RECT cover = {};
  facts.Shown = IsWindowVisible(CoverWindow) && !IsIconic(CoverWindow) && GetWindowRect(CoverWindow, &cover) != FALSE;
  HWND foreground = GetForegroundWindow();
  facts.Foreground = reinterpret_cast<uintptr_t>(foreground);
  // Mostly nothing lies before the cover: one call.
  if (facts.Shown) facts.Before = OtherProgramsWindowBefore(cover);
  facts.Shows = CoverShows;
  facts.NowMs = GetTickCount64();
  const StackLook look = NextStackLook(facts);
  switch (look) {
    case StackLook::Nothing:
      return;
    case StackLook::Restack:
      Restack();
      return;
    case StackLook::Foreground:
      if (RestackAfterLook(look, OtherProgramsWindowOver(foreground, cover), facts.NowMs)) Restack();
      return;
    case StackLook::Overlap:
      if (RestackAfterLook(look, OtherProgramsWindowUnder(cover), facts.NowMs)) Restack();
      return;
  }
}
