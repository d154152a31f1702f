// The cover: a plain black, layered, top-most window laid over one gauge of the simulator's panel.
// Its alpha decides how much of the gauge shows through; with its frame it can be moved and sized.
#include "cover/cover_window_win32.h"

#include <cstdint>
#include <cstring>

#include "common/low_bits.h"
#include "cover/cover_events.h"
#include "cover/cover_nudge.h"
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

bool ArrowFromVirtualKey(WPARAM vk, ArrowKey& key) {
  switch (vk) {
    case VK_LEFT: key = ArrowKey::Left; return true;
    case VK_RIGHT: key = ArrowKey::Right; return true;
    case VK_UP: key = ArrowKey::Up; return true;
    case VK_DOWN: key = ArrowKey::Down; return true;
    default: return false;
  }
}

// Moves or sizes the window like a drag would: its own WM_MOVE and WM_SIZE record the change.
void ApplyNudge(HWND window, const CoverNudge& nudge) {
  // A minimised or maximised window has a place of the system's; nudging it would not last.
  if (IsIconic(window) || IsZoomed(window)) return;
  RECT r;
  GetWindowRect(window, &r);
  const int32_t width = r.right - r.left + nudge.Dw, height = r.bottom - r.top + nudge.Dh;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  flags |= (nudge.Dw == 0 && nudge.Dh == 0) ? SWP_NOSIZE : SWP_NOMOVE;
  SetWindowPos(window, nullptr, r.left + nudge.Dx, r.top + nudge.Dy, width < 0 ? 0 : width, height < 0 ? 0 : height,
               flags);
}

LRESULT CALLBACK CoverWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MOVE:
      QueueWindowEvent(EventMoved);
      return 0;
    case WM_SIZE:
      // Minimising would record a meaningless size. The move it causes is queued, and records
      // nothing while the window stays minimised.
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
      ApplyNudge(window, NudgeFor(key, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0));
      return 0;
    }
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
  ShowWindow(CoverWindow, SW_SHOWNORMAL);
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
  if (!framed && (before & (WS_CAPTION | WS_THICKFRAME)) != 0 && !IsIconic(CoverWindow)) {
    // The frame as this system draws it, so the exit path can take exactly it off again.
    RECT outline, client;
    GetWindowRect(CoverWindow, &outline);
    GetClientRect(CoverWindow, &client);
    CoverFrameThickness = {(outline.right - outline.left) - (client.right - client.left),
                           (outline.bottom - outline.top) - (client.bottom - client.top)};
  }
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
  UpdateWindow(CoverWindow);
}

void ToggleCoverFrame() {
  if (CoverWindow == nullptr) return;
  SetCoverFrame(Borderless == 1);
  Settings.Border = Borderless == 1 ? 0 : 1;
}

void RecordCoverPosition() {
  if (CoverWindow == nullptr || IsIconic(CoverWindow)) return;
  RECT r;
  GetWindowRect(CoverWindow, &r);
  Settings.PosWindowX = Low16(r.left);
  Settings.PosWindowY = Low16(r.top);
}

void RecordCoverSize() {
  if (CoverWindow == nullptr || IsIconic(CoverWindow)) return;
  // No menu bar, so the client rectangle is the whole black area.
  RECT r;
  GetClientRect(CoverWindow, &r);
  Settings.TailleWindowX = Low16(r.right - r.left);
  Settings.TailleWindowY = Low16(r.bottom - r.top);
}

void SetCoverSessionEndHandler(void (*handler)()) { gSessionEndHandler = handler; }

void CloseCover() {
  if (CoverWindow == nullptr) return;
  DestroyWindow(CoverWindow);
  CoverWindow = nullptr;
  UnregisterClassA(kCoverClassName, GetModuleHandleA(nullptr));
  DeleteObject(gBlackBrush);
  gBlackBrush = nullptr;
}
