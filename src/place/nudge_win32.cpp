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

// Shift and Ctrl as of the key message taken last: the thread's key state follows the messages it
// takes from its queue, so each arrow press has the modifiers of its own moment, either side of
// the pair, typed or sent by a program. (The key messages do not say the side alike: Wine gives a
// right Shift sent by a program as Shift with the right one's scan code, and holds the left one in
// the key state, so a run that read the two together kept Shift after its release.)
bool Held(int vk) { return GetKeyState(vk) < 0; }
void AddPressAsTaken(NudgeRun& run, ArrowKey key) { AddPress(run, key, Held(VK_SHIFT), Held(VK_CONTROL)); }

// The arrow-key messages of the window waiting right behind the press being handled: presses,
// repeats and releases of any arrow key, and the Shift and Ctrl presses and releases between them,
// taken from the queue and each arrow press's step added to run with the modifiers of its moment, so
// they join it in one nudge and the cover stops as soon as the keys do, tapped, held or chorded, not
// seconds later. Only while the very next message is such a key, so every other message keeps its
// place.
void TakeWaitingArrowKeys(HWND window, NudgeRun& run) {
  MSG next;
  while (PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD) && next.hwnd == window &&
         (next.message == WM_KEYDOWN || next.message == WM_KEYUP)) {
    ArrowKey key;
    const bool arrow = ArrowFromVirtualKey(next.wParam, key);
    if (!arrow && next.wParam != VK_SHIFT && next.wParam != VK_CONTROL) break;
    // The next message is this key, so the first message of its kind for the window is it too.
    const UINT kind = next.message;
    PeekMessageA(&next, window, kind, kind, PM_REMOVE | PM_NOYIELD);
    if (arrow && kind == WM_KEYDOWN) AddPressAsTaken(run, key);
  }
}

// Moves or sizes the window like a drag would: its own WM_MOVE and WM_SIZE record the change.
void ApplyNudge(HWND window, const CoverNudge& nudge) {
  // A minimised or maximised window has a place of the system's; nudging it would not last.
  if (IsIconic(window) || IsZoomed(window)) return;
  RECT r;
  GetWindowRect(window, &r);
  if (nudge.Dx == 0 && nudge.Dy == 0 && nudge.Dw == 0 && nudge.Dh == 0) return;
  // A window manager's pull of the show just before or after this, or of this size, keeps the nudge.
  KeepNudgedPlace(window, r, nudge);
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
  RECT client;
  GetClientRect(window, &client);
  NudgeRun run = StartNudgeRun(client.right - client.left, client.bottom - client.top);
  AddPressAsTaken(run, key);
  TakeWaitingArrowKeys(window, run);
  ApplyNudge(window, run.Nudge);
  return true;
}

bool IsNudgeKey(WPARAM virtual_key) {
  ArrowKey key;
  return ArrowFromVirtualKey(virtual_key, key);
}
