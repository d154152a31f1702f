#include "cover/message_pump.h"

#include <windows.h>

#include "cover/cover_window_win32.h"
#include "place/nudge_win32.h"

namespace {

// Keys that the cover and the system make nothing of. An arrow's press nudges the cover; the
// system makes the context menu of the Apps key and of Shift+F10, the menu key of F10 and of Alt let
// go (WM_SYSKEYUP), the close of Alt+F4 and the system menu of Alt+Space (WM_SYSKEYDOWN and
// WM_SYSCHAR of the keys pressed with Alt). Alt's own press and repeats make nothing.
bool CarriesNoCommand(const MSG& m) {
  if (CoverWindow == nullptr || m.hwnd != CoverWindow) return false;
  switch (m.message) {
    case WM_KEYDOWN:
      return !IsNudgeKey(m.wParam) && m.wParam != VK_APPS && m.wParam != VK_F10;
    case WM_KEYUP:
      return m.wParam != VK_APPS && m.wParam != VK_F10;
    case WM_CHAR:
    case WM_DEADCHAR:
      return true;
    case WM_SYSKEYDOWN:
      return m.wParam == VK_MENU;
    default:
      return false;
  }
}

void Dispatch(const MSG& msg) {
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

}  // namespace

bool PumpOneMessage(int32_t& message) {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) return false;
  Dispatch(msg);
  message = static_cast<int32_t>(msg.message);
  return true;
}

bool PumpKeysWithoutCommand() {
  MSG next;
  while (PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD)) {
    if (!CarriesNoCommand(next)) return true;
    // The next message is this key, so the first message of its kind for the window is it too, unless
    // another program posted one in between: that one is taken then, in the order the queue gives,
    // and ends the keys taken here if it carries a command.
    const UINT kind = next.message;
    if (!PeekMessageA(&next, next.hwnd, kind, kind, PM_REMOVE | PM_NOYIELD)) return true;
    Dispatch(next);
    if (!CarriesNoCommand(next)) return true;
  }
  return false;
}
