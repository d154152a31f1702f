#include "cover/cover_nudge_win32.h"

#include "cover/cover_nudge.h"
#include "cover/cover_place_keeper_win32.h"

namespace {

bool ArrowFromVirtualKey(WPARAM vk, ArrowKey& key) {
  switch (vk) {
    case VK_LEFT: key = ArrowKey::Left; return true;
    case VK_RIGHT: key = ArrowKey::Right; return true;
    case VK_UP: key = ArrowKey::Up; return true;
    case VK_DOWN: key = ArrowKey::Down; return true;
    default: return false;
  }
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
  const bool sizes = nudge.Dw != 0 || nudge.Dh != 0;
  // A window manager's pull of the show just before or after this keeps the nudge.
  KeepNudgedPlace(sizes ? CoverNudge{0, 0, nudge.Dw, nudge.Dh} : nudge);
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (sizes ? SWP_NOMOVE : SWP_NOSIZE);
  SetWindowPos(window, nullptr, r.left + nudge.Dx, r.top + nudge.Dy, r.right - r.left + nudge.Dw,
               r.bottom - r.top + nudge.Dh, flags);
}

}  // namespace

bool NudgeForKeyDown(HWND window, WPARAM virtual_key) {
  ArrowKey key;
  if (!ArrowFromVirtualKey(virtual_key, key)) return false;
  // The modifiers as of this press; the keys joined to it had the same.
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  ArrowPresses run;
  CountPress(run, key);
  TakeWaitingArrowKeys(window, run);
  ApplyNudge(window, NudgeFor(run, shift, ctrl));
  return true;
}
