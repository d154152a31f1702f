// The window side of keeping the cover seen above (cover_restack.h): what the foreground window is,
// whose it is and where, what lies above the cover in Win32's z-order, and the restack itself.
#include "cover/cover_restack.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "cover/cover_window.h"
#include "cover/cover_window_win32.h"

namespace {

// Windows above a top-most cover are other top-most windows: mostly none, a few shown, and as many
// hidden as the desktop's programs keep (tooltips, tray windows), each a call or two under Wine. The
// walk of every pass takes this many; the periodic look (LookOverCover) reads the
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

bool UnderWine() {
  static const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

// Wine's X11 driver reads "Managed" from the program's own key first, then from the driver's; a value
// that does not begin with y, t or 1 turns it off, and without one it is on. Managed, a window manager
// keeps the layers (most desktops); off, Wine stacks its windows itself.
bool WineManaged() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const char* name = path;
  for (DWORD i = 0; i < n; ++i) {
    if (path[i] == '\\' || path[i] == '/') name = path + i + 1;
  }
  const std::string own = std::string("Software\\Wine\\AppDefaults\\") + name + "\\X11 Driver";
  for (const char* key : {own.c_str(), "Software\\Wine\\X11 Driver"}) {
    char value[8] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, key, "Managed", RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) continue;
    const char c = value[0];
    return c == 'y' || c == 'Y' || c == 't' || c == 'T' || c == '1';
  }
  return true;
}

ScreenStacking Stacking() {
  static const ScreenStacking stacking = !UnderWine()    ? ScreenStacking::Win32Order
                                         : WineManaged() ? ScreenStacking::WindowManager
                                                         : ScreenStacking::WineOwn;
  return stacking;
}

bool TopMost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// A new foreground window of another program over the cover that may lie over it there (one before
// the cover in Win32's order was answered already, by the walk of the pass).
bool ForegroundMayLieOver(HWND foreground, const RECT& cover) {
  if (!OtherProgramsWindowOver(foreground, cover)) return false;
  return MayLieOverCover(Stacking(), OtherWindow{TopMost(foreground), false});
}

// The periodic look: every top-level window in Win32's order, in one go (EnumWindows; a desktop's
// windows are a few hundred at most), for those of another program that overlap the cover and may lie
// over it, one past any number of hidden windows before it included.
struct Look {
  const RECT* Cover = nullptr;
  bool PassedCover = false;
  LookFound Found;
};

BOOL CALLBACK LookAtWindow(HWND window, LPARAM param) {
  auto* look = reinterpret_cast<Look*>(param);
  if (window == CoverWindow) {
    look->PassedCover = true;
    // Where the screen is Win32's order, nothing after the cover can be over it.
    return Stacking() != ScreenStacking::Win32Order;
  }
  if (!OtherProgramsWindowOver(window, *look->Cover)) return TRUE;
  const OtherWindow other{TopMost(window), !look->PassedCover};
  if (!MayLieOverCover(Stacking(), other)) return TRUE;
  RECT r = {};
  GetWindowRect(window, &r);
  LookFound& f = look->Found;
  f.Over = true;
  f.Before = f.Before || other.BeforeCover;
  // FNV-1a over what tells the windows apart and where they are.
  const uint64_t parts[] = {reinterpret_cast<uintptr_t>(window), static_cast<uint64_t>(static_cast<uint32_t>(r.left)),
                            static_cast<uint64_t>(static_cast<uint32_t>(r.top)), static_cast<uint64_t>(static_cast<uint32_t>(r.right)),
                            static_cast<uint64_t>(static_cast<uint32_t>(r.bottom))};
  for (uint64_t part : parts) {
    f.Mark ^= part;
    f.Mark *= 1099511628211ull;
  }
  return TRUE;
}

LookFound LookOverCover(const RECT& cover, uint64_t now_ms) {
  Look look;
  look.Cover = &cover;
  look.Found.Mark = 14695981039346656037ull;
  EnumWindows(LookAtWindow, reinterpret_cast<LPARAM>(&look));
  LASTINPUTINFO input = {sizeof input, 0};
  if (GetLastInputInfo(&input)) {
    // dwTime is GetTickCount's, which wraps: how long ago, on the 64-bit clock.
    const uint32_t ago = static_cast<uint32_t>(GetTickCount()) - input.dwTime;
    look.Found.LastInputMs = now_ms > ago ? now_ms - ago : 0;
  }
  return look.Found;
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
// to take: under Wine, when another program's window is the foreground (ChooseRestackWay). Not when
// that window is a normal one over the cover, though: openbox lays the cover below the active window
// while it is out of the band, and with a compositor the gauge shows for that frame (a pixel of the
// black area read every 0.3 ms saw it about once a second when every look restacked). Under a window
// manager such a restack comes only when a third program's top-most window lies over the cover, the
// simulator's window under it active: rare, and the cover then steps aside. Otherwise a window of this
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

// answer: a restack in answer to another program's window (not a show's), which may find another
// program's window active.
void Restack(bool answer, HWND foreground, const RECT& cover) {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  MakeStepAside();
  const bool other = OtherProgramsWindow(foreground);
  RECT r = {};
  const bool overlaps = other && GetWindowRect(foreground, &r) != FALSE && Overlap(r, cover);
  const RestackWay way = ChooseRestackWay(UnderWine(), answer, other, other && TopMost(foreground), overlaps);
  if (gStepAside == nullptr || way == RestackWay::OutAndIn) {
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
      Restack(false, foreground, cover);
      return;
    case StackLook::Restack:
      Restack(true, foreground, cover);
      return;
    case StackLook::Foreground:
      if (RestackAfterForeground(ForegroundMayLieOver(foreground, cover), facts.NowMs)) Restack(true, foreground, cover);
      return;
    case StackLook::Overlap:
      if (RestackAfterOverlap(LookOverCover(cover, facts.NowMs), facts.NowMs)) Restack(true, foreground, cover);
      return;
  }
}
