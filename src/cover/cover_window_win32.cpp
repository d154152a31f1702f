// The cover: a plain black, layered, top-most window laid over one gauge of the simulator's panel.
// Its alpha decides how much of the gauge shows through; with its frame it can be moved and sized.
#include "cover/cover_window_win32.h"

#include <cstdint>

#include "common/low_bits.h"
#include "cover/cover_corners_win32.h"
#include "cover/cover_events.h"
#include "cover/cover_title.h"
#include "place/nudge_win32.h"
#include "place/on_monitor_win32.h"
#include "place/outline_win32.h"
#include "place/place_keeper_win32.h"
#include "cover/cover_window.h"
#include "place/place_record.h"
#include "settings/settings.h"

HWND CoverWindow = nullptr;
uint8_t Borderless = 0;
FrameThickness CoverFrameThickness = {8, 34};
uint32_t CoverShows = 0;

namespace {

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

// While an arrow key moves or sizes the cover, or the end of a drag lays it out.
bool gUsersOwnChange = false;

LRESULT CALLBACK CoverWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (KeepCoverPlace(window, message)) return 0;
  if (KeepCoverSeen(window, message, wparam, gInSizeMoveLoop || gUsersOwnChange)) return 0;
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
      NoteDragStart(window);
      gInSizeMoveLoop = true;
      gPlacing = true;
      ShowAlpha(kPlacingAlpha);
      break;
    case WM_EXITSIZEMOVE:
      gInSizeMoveLoop = false;
      gPlacing = false;
      ShowAlpha(gCoverAlpha);
      PostMessageA(window, kKeepEdgesMessage, 0, 0);
      break;
    case kKeepEdgesMessage:
      // The end of the user's own drag.
      gUsersOwnChange = true;
      KeepOppositeEdges(window);
      gUsersOwnChange = false;
      return 0;
    case WM_KEYDOWN: {
      gUsersOwnChange = true;
      const bool nudged = NudgeForKeyDown(window, wparam);
      gUsersOwnChange = false;
      if (nudged) return 0;
      break;
    }
    case WM_GETMINMAXINFO:
      // The largest size and the maximised place stay the system's. Sent before WM_NCCREATE, so it
      // must not need CoverWindow.
      reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = MinTrackSize(window, gInSizeMoveLoop);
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

  // The stored size is the client size of this framed window; shown elsewhere for this run when it
  // could not be seen where the file says.
  const RECT outer = StartOutline(Settings.PosWindowX, Settings.PosWindowY, Settings.TailleWindowX,
                                  Settings.TailleWindowY, kCoverCreateStyle);
  CoverWindow = CreateWindowExA(0, kCoverClassName, kTitleNotConnected, kCoverCreateStyle, outer.left, outer.top,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance,
                                nullptr);
  if (CoverWindow == nullptr) {
    UnregisterClassA(kCoverClassName, instance);
    return false;
  }
  // Before it is first shown, so no rounded corner is ever seen.
  AskSquareCorners(CoverWindow);
  NoteShownPlace(CoverWindow);
  RECT asked;
  GetWindowRect(CoverWindow, &asked);
  // Before the show: its first erase paints the client area black, never the class's grey.
  gBlackBrush = CreateSolidBrush(RGB(0, 0, 0));
  ShowWindow(CoverWindow, SW_SHOWNORMAL);
  ++CoverShows;
  WatchCoverPlace(CoverWindow, asked);
  RedrawWindow(CoverWindow, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_INTERNALPAINT);
  return true;
}

void SetCoverAlpha(uint8_t alpha) {
  if (CoverWindow == nullptr) return;
  gCoverAlpha = alpha;
  if (!gPlacing) ShowAlpha(alpha);
}

uint8_t CoverAlpha() { return gCoverAlpha; }

void ShowCover() {
  if (CoverWindow == nullptr) return;
  int how = SW_SHOWNORMAL;
  if (IsZoomed(CoverWindow))
    how = SW_SHOWMAXIMIZED;
  else if (IsIconic(CoverWindow))
    how = SW_SHOWMINIMIZED;
  ShowWindow(CoverWindow, how);
  ++CoverShows;
}

void SetCoverTopmost() {
  if (CoverWindow == nullptr) return;
  SetWindowPos(CoverWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void SetCoverFrame(bool framed) {
  if (CoverWindow == nullptr) return;
  const DWORD before = static_cast<DWORD>(GetWindowLongA(CoverWindow, GWL_STYLE));
  // The frame as this system draws it, so the exit path can take exactly it off again.
  if (!framed && (before & (WS_CAPTION | WS_THICKFRAME)) != 0) {
    const OutlineSize frame = MeasureFrame(CoverWindow);
    CoverFrameThickness = {frame.Width, frame.Height};
  }
  RECT asked;
  GetWindowRect(CoverWindow, &asked);
  DWORD style = static_cast<DWORD>(GetWindowLongA(CoverWindow, GWL_STYLE));
  if (framed) {
    Borderless = 0;
    style |= kCoverFrameBits;
  } else {
    Borderless = 1;
    style &= ~kCoverFrameBits;
  }
  // Changed while shown: a hide unmaps the window (Wine) and shows the gauge until it is mapped and
  // painted again. SWP_FRAMECHANGED lays out the new frame inside the same outer rectangle, keeps the
  // activation and, with no map, gives a window manager nothing to pull; Wine asks it not to decorate
  // a layered window, so there is no decoration of its own to re-read.
  SetWindowLongA(CoverWindow, GWL_STYLE, static_cast<LONG>(style));
  SetWindowPos(CoverWindow, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  WatchCoverPlace(CoverWindow, asked);
  RedrawWindow(CoverWindow, nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
  UpdateWindow(CoverWindow);
}

void ToggleCoverFrame() {
  if (CoverWindow == nullptr) return;
  const bool framed = Borderless == 1;
  SetCoverFrame(framed);
  if (framed && GrowToABlackArea(CoverWindow)) {
    // The grown outline is the cover's own place now: a window manager's later pull is put back to it.
    RECT grown;
    GetWindowRect(CoverWindow, &grown);
    WatchCoverPlace(CoverWindow, grown);
  }
  Settings.Border = Borderless == 1 ? 0 : 1;
}

void RecordCoverPosition() {
  if (CoverWindow == nullptr || !PlaceIsToBeRecorded()) return;
  CoverOutline outline;
  if (!OutlineToRecord(CoverWindow, outline)) return;
  Settings.PosWindowX = Low16(outline.Left);
  Settings.PosWindowY = Low16(outline.Top);
}

void RecordCoverSize() {
  if (CoverWindow == nullptr || !SizeIsToBeRecorded()) return;
  OutlineSize size;
  if (!SizeToRecord(CoverWindow, size)) return;
  Settings.TailleWindowX = Low16(size.Width);
  Settings.TailleWindowY = Low16(size.Height);
}

void SetCoverSessionEndHandler(void (*handler)()) { gSessionEndHandler = handler; }

void CloseCover() {
  if (CoverWindow == nullptr) return;
  DestroyWindow(CoverWindow);
  CoverWindow = nullptr;
  ForgetShownOutline();
  ForgetCoverTitle();
  UnregisterClassA(kCoverClassName, GetModuleHandleA(nullptr));
  DeleteObject(gBlackBrush);
  gBlackBrush = nullptr;
}
