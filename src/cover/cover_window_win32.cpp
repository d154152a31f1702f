// The cover: a plain black, layered, top-most window laid over one gauge of the simulator's panel.
// Its alpha decides how much of the gauge shows through; with its frame it can be moved and sized.
#include "cover/cover_window_win32.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/low_bits.h"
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
// Room for one byte more than the longer title: a longer title shown then reads back longer, so it differs.
constexpr int kTitleReadSize = sizeof kTitleNotConnected + 1;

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

// Bit 30 of a key message's lParam: the key was already down, so this press is an auto-repeat.
constexpr LPARAM kKeyWasDown = LPARAM{1} << 30;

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

// The repeats of a held arrow key that wait right behind the press being handled: taken from the
// queue and counted, so they join it in one nudge and the cover stops when the key is let go, not
// seconds later. Only while the very next message is such a repeat, so every other message keeps
// its place, and a Shift or Ctrl pressed or let go in between (a message of its own) ends the run.
int32_t TakeWaitingRepeats(HWND window, WPARAM vk) {
  int32_t taken = 0;
  MSG next;
  while (PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD) && next.hwnd == window &&
         next.message == WM_KEYDOWN && next.wParam == vk && (next.lParam & kKeyWasDown) != 0) {
    // The next message is this repeat, so the first key press of the window in the queue is it too.
    PeekMessageA(&next, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE | PM_NOYIELD);
    ++taken;
  }
  return taken;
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
    case WM_ENTERSIZEMOVE:
      // The user is dragging or sizing the cover: let the gauge show through while it happens.
      gPlacing = true;
      ShowAlpha(kPlacingAlpha);
      break;
    case WM_EXITSIZEMOVE:
      gPlacing = false;
      ShowAlpha(gCoverAlpha);
      break;
    case WM_KEYDOWN: {
      ArrowKey key;
      if (!ArrowFromVirtualKey(wparam, key)) break;
      // The modifiers as of this press; the repeats joined to it had the same.
      const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
      ApplyNudge(window, NudgeFor(key, shift, ctrl, 1 + TakeWaitingRepeats(window, wparam)));
      return 0;
    }
    case WM_GETMINMAXINFO:
      // The system keeps a captioned window at least as wide as its buttons need (116 px under Wine,
      // about 136 on Windows 10 and 11), which would make a small cover grow at every start, since it
      // is always created framed. Any outline goes; the largest size and the maximised place stay
      // the system's. Sent before WM_NCCREATE, so it must not need CoverWindow.
      reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = POINT{0, 0};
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

void SetCoverTitle(bool connected) {
  if (CoverWindow == nullptr) return;
  const char* title = connected ? kTitleConnected : kTitleNotConnected;
  // Setting the title costs a repaint of the caption (under Wine also a wineserver round trip), so it
  // is set only when the one shown differs. It is read back from the window every time, so a title
  // changed from outside is put right on the next call.
  char shown[kTitleReadSize];
  const int length = GetWindowTextA(CoverWindow, shown, kTitleReadSize);
  // Byte for byte: the same length and the same bytes.
  if (static_cast<size_t>(length) == std::strlen(title) && std::memcmp(shown, title, length) == 0) return;
  SetWindowTextA(CoverWindow, title);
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
  SetCoverFrame(Borderless == 1);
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
    // The client the restored outline will have: the outline less the frame, as the system lays it out.
    const SIZE frame = StyleFrame(CoverWindow);
    width = std::max<int32_t>(0, outline.right - outline.left - frame.cx);
    height = std::max<int32_t>(0, outline.bottom - outline.top - frame.cy);
  } else {
    // No menu bar, so the client rectangle is the whole black area.
    RECT r;
    GetClientRect(CoverWindow, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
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
  UnregisterClassA(kCoverClassName, GetModuleHandleA(nullptr));
  DeleteObject(gBlackBrush);
  gBlackBrush = nullptr;
}
