// The cover: a plain black, layered, top-most window laid over one gauge of the simulator's panel.
// Its alpha decides how much of the gauge shows through; with its frame it can be moved and sized.
#include "cover/cover_window_win32.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/low_bits.h"
#include "cover/cover_corners_win32.h"
#include "cover/cover_events.h"
#include "cover/cover_nudge.h"
#include "cover/cover_place_keeper_win32.h"
#include "cover/cover_window.h"
#include "ombrivo_version.h"
#include "settings/settings.h"

HWND CoverWindow = nullptr;
uint8_t Borderless = 0;
FrameThickness CoverFrameThickness = {8, 34};

namespace {

// Windows-1252: 0xE9 is e acute.
constexpr const char kTitleConnected[] = "Ombrivo " OMBRIVO_VERSION_TEXT " - FSUIPC connect\xE9";
constexpr const char kTitleNotConnected[] = "Ombrivo " OMBRIVO_VERSION_TEXT " - FSUIPC Non connect\xE9";
// Room for any reading of the titles (a code page may turn e acute into up to three bytes) and more,
// so a longer title set from outside reads back longer than the kept one, and differs.
constexpr int kTitleReadSize = 2 * sizeof kTitleNotConnected;

HBRUSH gBlackBrush = nullptr;
// The alpha the cover has, as the fades set it; shown except while the user places the window.
uint8_t gCoverAlpha = 255;
bool gPlacing = false;
void (*gSessionEndHandler)() = nullptr;
bool gSessionEndSaved = false;

void ShowAlpha(uint8_t alpha) {
  // Replaced, not combined: the window was created with extended style 0. WS_EX_TOPMOST survives,
  // since only SetWindowPos changes it, so the cover stays on top through every fade step.
  SetWindowLongA(CoverWindow, GWL_EXSTYLE, WS_EX_LAYERED);
  SetLayeredWindowAttributes(CoverWindow, 0, alpha, LWA_ALPHA);
}

bool ArrowFromVirtualKey(WPARAM vk, ArrowKey& key) {
  switch (vk) {
    case VK_LEFT: key = ArrowKey::Left; return true;
    case VK_RIGHT: key = ArrowKey::Right; return true;
    case VK_UP: key = ArrowKey::Up; return true;
    case VK_DOWN: key = ArrowKey::Down; return true;
    default: return false;
  }
}

// What the frame of the window's present style adds to its client size, as the system computes it.
SIZE StyleFrame(HWND window) {
  RECT r = {0, 0, 0, 0};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
  return {r.right - r.left, r.bottom - r.top};
}

// An outline less the frame of the window's present style: the client the system lays out in it, or
// less than nothing where the outline is smaller than the frame.
SIZE OutlineLessStyleFrame(HWND window, const RECT& outline) {
  const SIZE frame = StyleFrame(window);
  return {outline.right - outline.left - frame.cx, outline.bottom - outline.top - frame.cy};
}

// While the user moves or sizes the cover in the system's loop, with the mouse or from the system
// menu. It begins with the command that starts the loop, since the system asks for the smallest
// tracking size before it sends WM_ENTERSIZEMOVE, and ends with WM_EXITSIZEMOVE or with the command
// (a loop left before it began: Escape before an arrow picked the edge).
bool gInSizeMoveLoop = false;

bool StartsSizeMoveLoop(WPARAM command) {
  // The low four bits tell the edge, or that the loop began from the caption.
  const WPARAM what = command & 0xFFF0;
  return what == SC_SIZE || what == SC_MOVE;
}

// The smallest outline the system lets the window have. In the loop a framed cover keeps a black
// area of 1 by 1, so a drag cannot leave it too small to see or right-click. Anywhere else any outline
// goes: the system keeps a captioned window at least as wide as its buttons need (116 px under Wine,
// about 136 on Windows 10 and 11), which would make a small cover grow at every start, since it is
// always created framed, and would undo what another program or the settings file asks for.
POINT SmallestTrackingSize(HWND window) {
  if (!gInSizeMoveLoop || (GetWindowLongA(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) == 0) return {0, 0};
  const SIZE frame = StyleFrame(window);
  return {frame.cx + 1, frame.cy + 1};
}

// The frame of a framed window: its outline less its client as drawn. Where that tells nothing, the
// style's own frame: while minimised (the outline on the screen is the icon's), and in a direction
// in which an outline smaller than the frame has squeezed the client to nothing.
FrameThickness MeasureFrame(HWND window) {
  const SIZE style = StyleFrame(window);
  if (IsIconic(window)) return {style.cx, style.cy};
  RECT outline, client;
  GetWindowRect(window, &outline);
  GetClientRect(window, &client);
  const int32_t client_width = client.right - client.left, client_height = client.bottom - client.top;
  return {client_width > 0 ? (outline.right - outline.left) - client_width : style.cx,
          client_height > 0 ? (outline.bottom - outline.top) - client_height : style.cy};
}

// The outline the window last had on the screen, not minimised, and whether it was maximised then:
// where a minimised window comes back to. Kept here, in screen coordinates, because the placement the
// system keeps for a minimised window is in workspace coordinates on Windows (moved by a taskbar at
// the top or the left) and in screen ones under Wine.
struct ShownPlace {
  bool Known = false;
  bool Maximised = false;
  RECT Outline = {};
};
ShownPlace gShown;

void NoteShownPlace(HWND window) {
  if (IsIconic(window)) return;
  gShown.Known = true;
  gShown.Maximised = IsZoomed(window) != FALSE;
  GetWindowRect(window, &gShown.Outline);
}

// Where the minimised window comes back to, so that a move made just before the minimise is not
// lost; false when it comes back maximised (its maximised place was recorded while it was shown).
bool RestoredOutline(RECT& outline) {
  if (!gShown.Known || gShown.Maximised) return false;
  outline = gShown.Outline;
  return true;
}

// The arrow-key messages of the window waiting right behind the press being handled: presses,
// repeats and releases of any arrow key, taken from the queue and their presses counted into run, so
// they join it in one nudge and the cover stops as soon as the keys do, tapped or held, not seconds
// later. Only while the very next message is such a key, so every other message keeps its place, and
// a Shift or Ctrl pressed or let go in between (a message of its own) ends the run.
void TakeWaitingArrowKeys(HWND window, ArrowPresses& run) {
  MSG next;
  ArrowKey key;
  while (PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD) && next.hwnd == window &&
         (next.message == WM_KEYDOWN || next.message == WM_KEYUP) && ArrowFromVirtualKey(next.wParam, key)) {
    // The next message is this key, so the first message of its kind for the window is it too.
    const UINT kind = next.message;
    PeekMessageA(&next, window, kind, kind, PM_REMOVE | PM_NOYIELD);
    if (kind == WM_KEYDOWN) CountPress(run, key);
  }
}

// Moves or sizes the window like a drag would: its own WM_MOVE and WM_SIZE record the change.
void ApplyNudge(HWND window, const CoverNudge& asked) {
  // A minimised or maximised window has a place of the system's; nudging it would not last.
  if (IsIconic(window) || IsZoomed(window)) return;
  RECT r, client;
  GetWindowRect(window, &r);
  GetClientRect(window, &client);
  const CoverNudge nudge = KeepBlackAreaVisible(asked, client.right - client.left, client.bottom - client.top);
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  flags |= (nudge.Dw == 0 && nudge.Dh == 0) ? SWP_NOSIZE : SWP_NOMOVE;
  SetWindowPos(window, nullptr, r.left + nudge.Dx, r.top + nudge.Dy, r.right - r.left + nudge.Dw,
               r.bottom - r.top + nudge.Dh, flags);
}

// A borderless outline smaller than the frame plus 1 by 1 that gets its frame back would have no black
// area left to right-click: it grows at its right and bottom edges until it has one, its top-left
// corner staying. Its own WM_SIZE records the change. True when it grew.
bool GrowToABlackArea(HWND window) {
  // A minimised or maximised window has a place of the system's.
  if (IsIconic(window) || IsZoomed(window)) return false;
  const SIZE frame = StyleFrame(window);
  RECT r;
  GetWindowRect(window, &r);
  const LONG width = std::max<LONG>(r.right - r.left, frame.cx + 1);
  const LONG height = std::max<LONG>(r.bottom - r.top, frame.cy + 1);
  if (width == r.right - r.left && height == r.bottom - r.top) return false;
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

LRESULT CALLBACK CoverWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (KeepCoverPlace(window, message)) return 0;
  switch (message) {
    case WM_MOVE:
      NoteShownPlace(window);
      QueueWindowEvent(EventMoved);
      return 0;
    case WM_SIZE:
      NoteShownPlace(window);
      // Minimising would record a meaningless size. The move it causes is queued, and records the
      // place the window comes back to while it stays minimised.
      if (wparam != SIZE_MINIMIZED) QueueWindowEvent(EventResized);
      return 0;
    case WM_CLOSE:
      // Not passed on: the window stays until the exit path, which decides when the program ends.
      QueueWindowEvent(EventCloseRequest);
      return 0;
    case WM_COMMAND:
      if (lparam == 0) {
        RecordMenuCommand(LOWORD(wparam));
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      if (StartsSizeMoveLoop(wparam)) {
        gInSizeMoveLoop = true;
        // Returns once the loop has ended.
        const LRESULT result = DefWindowProcA(window, message, wparam, lparam);
        gInSizeMoveLoop = false;
        return result;
      }
      break;
    case WM_ENTERSIZEMOVE:
      // The user is dragging or sizing the cover: let the gauge show through while it happens.
      gInSizeMoveLoop = true;
      gPlacing = true;
      ShowAlpha(kPlacingAlpha);
      break;
    case WM_EXITSIZEMOVE:
      gInSizeMoveLoop = false;
      gPlacing = false;
      ShowAlpha(gCoverAlpha);
      break;
    case WM_KEYDOWN: {
      ArrowKey key;
      if (!ArrowFromVirtualKey(wparam, key)) break;
      // The modifiers as of this press; the keys joined to it had the same.
      const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
      ArrowPresses run;
      CountPress(run, key);
      TakeWaitingArrowKeys(window, run);
      ApplyNudge(window, NudgeFor(run, shift, ctrl));
      return 0;
    }
    case WM_GETMINMAXINFO:
      // The largest size and the maximised place stay the system's. Sent before WM_NCCREATE, so it
      // must not need CoverWindow.
      reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = SmallestTrackingSize(window);
      return 0;
    case WM_ENDSESSION:
      // Answered only after the save: once it returns, the system ends the process.
      if (wparam != FALSE && !gSessionEndSaved && gSessionEndHandler != nullptr) {
        gSessionEndSaved = true;
        gSessionEndHandler();
      }
      return 0;
    case WM_ERASEBKGND:
      if (gBlackBrush != nullptr) {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wparam), &client, gBlackBrush);
        return 1;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

bool OpenCover() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA cls = {};
  cls.style = CS_DBLCLKS;
  cls.lpfnWndProc = CoverWindowProc;
  cls.hInstance = instance;
  cls.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  cls.lpszClassName = kCoverClassName;
  RegisterClassA(&cls);

  // The stored size is the client size of this framed window.
  RECT outer = {0, 0, Settings.TailleWindowX, Settings.TailleWindowY};
  AdjustWindowRectEx(&outer, kCoverCreateStyle, FALSE, 0);
  CoverWindow = CreateWindowExA(0, kCoverClassName, kTitleNotConnected, kCoverCreateStyle, Settings.PosWindowX,
                                Settings.PosWindowY, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                nullptr, instance, nullptr);
  if (CoverWindow == nullptr) {
    UnregisterClassA(kCoverClassName, instance);
    return false;
  }
  // Before it is first shown, so no rounded corner is ever seen.
  AskSquareCorners(CoverWindow);
  NoteShownPlace(CoverWindow);
  RECT asked;
  GetWindowRect(CoverWindow, &asked);
  ShowWindow(CoverWindow, SW_SHOWNORMAL);
  WatchCoverPlace(CoverWindow, asked);
  gBlackBrush = CreateSolidBrush(RGB(0, 0, 0));
  RedrawWindow(CoverWindow, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_INTERNALPAINT);
  return true;
}

void SetCoverAlpha(uint8_t alpha) {
  if (CoverWindow == nullptr) return;
  gCoverAlpha = alpha;
  if (!gPlacing) ShowAlpha(alpha);
}

void ShowCover() {
  if (CoverWindow == nullptr) return;
  int how = SW_SHOWNORMAL;
  if (IsZoomed(CoverWindow))
    how = SW_SHOWMAXIMIZED;
  else if (IsIconic(CoverWindow))
    how = SW_SHOWMINIMIZED;
  ShowWindow(CoverWindow, how);
}

void HideCover() {
  if (CoverWindow == nullptr) return;
  ShowWindow(CoverWindow, SW_HIDE);
}

void SetCoverTopmost() {
  if (CoverWindow == nullptr) return;
  SetWindowPos(CoverWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {
// The title Ombrivo last set, as the window read it back right then: under a code page for
// non-Unicode programs other than Western European, e acute does not come back as the byte it was.
struct ShownTitle {
  bool Known = false;
  bool Connected = false;
  int Length = 0;
  char Bytes[kTitleReadSize] = {};
};
ShownTitle gTitle;
}  // namespace

void SetCoverTitle(bool connected) {
  if (CoverWindow == nullptr) return;
  // Setting the title costs a repaint of the caption (under Wine also a wineserver round trip), so it
  // is set only when the link state changed or the window reads other bytes than it did right after
  // the last set: another program changed it, and it is put back on this call.
  char shown[kTitleReadSize];
  const int length = GetWindowTextA(CoverWindow, shown, kTitleReadSize);
  if (gTitle.Known && gTitle.Connected == connected && length == gTitle.Length &&
      std::memcmp(shown, gTitle.Bytes, static_cast<size_t>(length)) == 0)
    return;
  SetWindowTextA(CoverWindow, connected ? kTitleConnected : kTitleNotConnected);
  gTitle.Known = true;
  gTitle.Connected = connected;
  gTitle.Length = std::max(0, GetWindowTextA(CoverWindow, gTitle.Bytes, kTitleReadSize));
}

void SetCoverFrame(bool framed) {
  if (CoverWindow == nullptr) return;
  const DWORD before = static_cast<DWORD>(GetWindowLongA(CoverWindow, GWL_STYLE));
  // The frame as this system draws it, so the exit path can take exactly it off again.
  if (!framed && (before & (WS_CAPTION | WS_THICKFRAME)) != 0) CoverFrameThickness = MeasureFrame(CoverWindow);
  // Hiding hands activation to another window, and without a window manager showing may not bring
  // it back: the arrow keys would then go elsewhere right after the user took the frame away.
  const bool was_active = GetActiveWindow() == CoverWindow;
  RECT asked;
  GetWindowRect(CoverWindow, &asked);
  // Hidden while the style changes; showing it again makes Windows lay out the new frame
  // inside the same outer rectangle.
  HideCover();
  DWORD style = static_cast<DWORD>(GetWindowLongA(CoverWindow, GWL_STYLE));
  if (framed) {
    Borderless = 0;
    style |= kCoverFrameBits;
  } else {
    Borderless = 1;
    style &= ~kCoverFrameBits;
  }
  SetWindowLongA(CoverWindow, GWL_STYLE, static_cast<LONG>(style));
  ShowCover();
  WatchCoverPlace(CoverWindow, asked);
  if (was_active) {
    SetForegroundWindow(CoverWindow);
    SetActiveWindow(CoverWindow);
    SetFocus(CoverWindow);
  }
  UpdateWindow(CoverWindow);
}

void ToggleCoverFrame() {
  if (CoverWindow == nullptr) return;
  const bool framed = Borderless == 1;
  SetCoverFrame(framed);
  if (framed && GrowToABlackArea(CoverWindow)) {
    // The grown outline is the cover's own place now: a window manager's pull of the show that
    // comes later is put back to it.
    RECT grown;
    GetWindowRect(CoverWindow, &grown);
    WatchCoverPlace(CoverWindow, grown);
  }
  Settings.Border = Borderless == 1 ? 0 : 1;
}

void RecordCoverPosition() {
  if (CoverWindow == nullptr) return;
  RECT r;
  if (IsIconic(CoverWindow)) {
    if (!RestoredOutline(r)) return;
  } else {
    GetWindowRect(CoverWindow, &r);
  }
  Settings.PosWindowX = Low16(r.left);
  Settings.PosWindowY = Low16(r.top);
}

void RecordCoverSize() {
  if (CoverWindow == nullptr) return;
  int32_t width = 0, height = 0;
  if (IsIconic(CoverWindow)) {
    RECT outline;
    if (!RestoredOutline(outline)) return;
    // The restored outline less the frame, as the system lays it out: its client, or less than
    // nothing where the outline is smaller than the frame, as below.
    const SIZE rest = OutlineLessStyleFrame(CoverWindow, outline);
    width = rest.cx;
    height = rest.cy;
  } else {
    // No menu bar, so the client rectangle is the whole black area.
    RECT r;
    GetClientRect(CoverWindow, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
    // A framed outline smaller than its frame squeezes the client to 0, which would bring it back at
    // the frame's size: there the outline less the style's frame is recorded, less than nothing, and
    // the next start rebuilds the same outline from it. (A borderless style adds no frame.)
    if (width == 0 || height == 0) {
      RECT outline;
      GetWindowRect(CoverWindow, &outline);
      const SIZE rest = OutlineLessStyleFrame(CoverWindow, outline);
      if (width == 0) width = rest.cx;
      if (height == 0) height = rest.cy;
    }
  }
  Settings.TailleWindowX = Low16(width);
  Settings.TailleWindowY = Low16(height);
}

void SetCoverSessionEndHandler(void (*handler)()) { gSessionEndHandler = handler; }

void CloseCover() {
  if (CoverWindow == nullptr) return;
  DestroyWindow(CoverWindow);
  CoverWindow = nullptr;
  gShown = ShownPlace();
  gTitle = ShownTitle();
  UnregisterClassA(kCoverClassName, GetModuleHandleA(nullptr));
  DeleteObject(gBlackBrush);
  gBlackBrush = nullptr;
}
