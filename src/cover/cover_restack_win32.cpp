// The window side of keeping the cover seen above (cover_restack.h): what the foreground window is,
// whose it is and where, what lies above the cover in Win32's z-order, and the restack itself.
#include "cover/cover_restack.h"

#include <windows.h>

#include <cstdint>
#include <utility>

#include "cover/cover_window.h"
#include "cover/cover_window_win32.h"

namespace {

// Windows above a top-most cover are other top-most windows: mostly none, a few shown, and as many
// hidden as the desktop's programs keep (tooltips, tray windows), each a call or two under Wine. The
// walk of every pass takes this many; the periodic look (OtherProgramsWindowOverlapping) reads the
// whole order and finds a window past them.
constexpr int kMostWindowsAbove = 64;

bool OtherProgramsWindow(HWND window) {
  if (window == nullptr) return false;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid != 0 && pid != GetCurrentProcessId();
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Another process's visible window whose outline overlaps the cover's. Windows of this process (the
// cover's menu, a dialog) never count.
bool OtherProgramsWindowOver(HWND window, const RECT& cover) {
  // Hidden windows are most of those met: one call for them.
  if (window == nullptr || window == CoverWindow || !IsWindowVisible(window)) return false;
  if (!OtherProgramsWindow(window) || IsIconic(window)) return false;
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

// Whether another program's visible window overlaps the cover anywhere in Win32's order: Wine's own
// stacking may show one above the cover while Win32's order has it after, and one before it may lie
// past more hidden windows (a tray program's, a tooltip's) than the walk of every pass takes.
// EnumWindows reads the order in one go; a desktop's windows are a few hundred at most.
BOOL CALLBACK FindOverlapping(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<std::pair<const RECT*, bool>*>(param);
  if (!OtherProgramsWindowOver(window, *found->first)) return TRUE;
  found->second = true;
  return FALSE;
}

bool OtherProgramsWindowOverlapping(const RECT& cover) {
  std::pair<const RECT*, bool> found(&cover, false);
  EnumWindows(FindOverlapping, reinterpret_cast<LPARAM>(&found));
  return found.second;
}

// Under xfwm4, Wine turns a restack that puts the cover first in Win32's order into a ConfigureRequest
// with stack mode Above and no sibling; xfwm4 takes that for the program asking to be activated
// whenever the cover is not the window it raised last (another window was clicked since): it sends
// the cover WM_TAKE_FOCUS, Wine activates the cover, _NET_ACTIVE_WINDOW names it, and the keys typed
// for the other window go to the cover. Wine makes a WM_TAKE_FOCUS it refuses (WM_MOUSEACTIVATE
// answered with MA_NOACTIVATE) go to the window of this thread that last had the focus, the cover
// again. Out of the top-most band and back in first asks xfwm4 to take _NET_WM_STATE_ABOVE away and
// give it back, and xfwm4 raises the cover itself for that change of its layer; the request that
// follows is then a raise of the window it raised last, which takes nothing (seen with xtrace and
// xprop -spy on _NET_ACTIVE_WINDOW). That leaves the cover without WS_EX_TOPMOST in Win32's order for a
// moment, which another program reading its style sees, so it is made only where there is activation
// to take: under Wine, when another program's window is the foreground. Otherwise a window of this
// process that is never shown is put first in the top-most band and the cover then before it
// (HWND_TOPMOST alone changes nothing where Win32 already has the cover first, whatever the screen
// shows), a change of Win32's order that Wine makes on the screen too: that keeps WS_EX_TOPMOST
// throughout. On Windows no restack takes activation (SWP_NOACTIVATE), and the cover always steps
// aside.
HWND gStepAside = nullptr;

void MakeStepAside() {
  if (gStepAside != nullptr && IsWindow(gStepAside)) return;
  gStepAside = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "STATIC", "", WS_POPUP, 0, 0, 1, 1,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

bool UnderWine() {
  static const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

// answer: a restack in answer to another program's window (not a show's), which may find another
// program's window active.
void Restack(bool answer, HWND foreground) {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  MakeStepAside();
  if (gStepAside == nullptr || (answer && UnderWine() && OtherProgramsWindow(foreground))) {
    SetWindowPos(CoverWindow, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  } else {
    SetWindowPos(gStepAside, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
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
    case StackLook::ShowRestack:
      Restack(false, foreground);
      return;
    case StackLook::Restack:
      Restack(true, foreground);
      return;
    case StackLook::Foreground:
      if (RestackAfterLook(look, OtherProgramsWindowOver(foreground, cover), facts.NowMs)) Restack(true, foreground);
      return;
    case StackLook::Overlap:
      if (RestackAfterLook(look, OtherProgramsWindowOverlapping(cover), facts.NowMs)) Restack(true, foreground);
      return;
  }
}
