#include "place/nudge_win32.h"

#include "place/nudge.h"
#include "place/place_keeper_win32.h"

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

// Shift and Ctrl as the key messages of a run say them, each key of a pair on its own, so the release
// of one Shift leaves the other held.
struct Modifiers {
  bool LeftShift, RightShift, LeftCtrl, RightCtrl;
  bool Shift() const { return LeftShift || RightShift; }
  bool Ctrl() const { return LeftCtrl || RightCtrl; }
};

bool Held(int vk) { return GetKeyState(vk) < 0; }

// The key state as of the press being handled. A state that holds the key of the pair but neither of
// its sides (set by a program, not by a keyboard) is taken for the left one.
Modifiers HeldNow() {
  const bool right_shift = Held(VK_RSHIFT), right_ctrl = Held(VK_RCONTROL);
  return {Held(VK_LSHIFT) || (Held(VK_SHIFT) && !right_shift), right_shift,
          Held(VK_LCONTROL) || (Held(VK_CONTROL) && !right_ctrl), right_ctrl};
}

// A Shift or Ctrl press or release (vk VK_SHIFT or VK_CONTROL), noted in held.
void NoteModifier(WPARAM vk, LPARAM lparam, bool down, Modifiers& held) {
  if (vk == VK_SHIFT) {
    // The right Shift has its own scan code.
    (((lparam >> 16) & 0xFF) == 0x36 ? held.RightShift : held.LeftShift) = down;
  } else {
    // The right Ctrl is an extended key.
    (((lparam >> 24) & 1) != 0 ? held.RightCtrl : held.LeftCtrl) = down;
  }
}

// The arrow-key messages of the window waiting right behind the press being handled: presses,
// repeats and releases of any arrow key, and the Shift and Ctrl presses and releases between them,
// taken from the queue and each arrow press's step added to run with the modifiers of its moment, so
// they join it in one nudge and the cover stops as soon as the keys do, tapped, held or chorded, not
// seconds later. Only while the very next message is such a key, so every other message keeps its
// place.
void TakeWaitingArrowKeys(HWND window, CoverNudge& run, Modifiers held) {
  MSG next;
  while (PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD) && next.hwnd == window &&
         (next.message == WM_KEYDOWN || next.message == WM_KEYUP)) {
    ArrowKey key;
    const bool arrow = ArrowFromVirtualKey(next.wParam, key);
    if (!arrow && next.wParam != VK_SHIFT && next.wParam != VK_CONTROL) break;
    // The next message is this key, so the first message of its kind for the window is it too.
    const UINT kind = next.message;
    PeekMessageA(&next, window, kind, kind, PM_REMOVE | PM_NOYIELD);
    if (!arrow) {
      NoteModifier(next.wParam, next.lParam, kind == WM_KEYDOWN, held);
    } else if (kind == WM_KEYDOWN) {
      AddPress(run, key, held.Shift(), held.Ctrl());
    }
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
  if (nudge.Dx == 0 && nudge.Dy == 0 && nudge.Dw == 0 && nudge.Dh == 0) return;
  // A window manager's pull of the show just before or after this keeps the nudge.
  KeepNudgedPlace(nudge);
  // A run of chords and taps may both move and size.
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (nudge.Dw == 0 && nudge.Dh == 0) flags |= SWP_NOSIZE;
  if (nudge.Dx == 0 && nudge.Dy == 0) flags |= SWP_NOMOVE;
  SetWindowPos(window, nullptr, r.left + nudge.Dx, r.top + nudge.Dy, r.right - r.left + nudge.Dw,
               r.bottom - r.top + nudge.Dh, flags);
}

}  // namespace

bool NudgeForKeyDown(HWND window, WPARAM virtual_key) {
  ArrowKey key;
  if (!ArrowFromVirtualKey(virtual_key, key)) return false;
  // The modifiers as of this press; the messages taken behind it say how they change.
  const Modifiers held = HeldNow();
  CoverNudge run = {0, 0, 0, 0};
  AddPress(run, key, held.Shift(), held.Ctrl());
  TakeWaitingArrowKeys(window, run, held);
  ApplyNudge(window, run);
  return true;
}
