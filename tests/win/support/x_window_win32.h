// Where the X display shows a window of this Wine session, as its window manager left it: read with
// xwininfo on the Linux side. What Win32 reports lags behind the display until the window's thread
// reads the display's answers, and a window manager may move a window as it maps it; the display
// says whether that has happened.
#pragma once

#include <windows.h>

#include <cstdint>

namespace wintest {

// The X window the display shows window as (Wine keeps it as a property of every top-level window,
// readable from any process); 0 when there is none (not under Wine).
uintptr_t XWindowOf(HWND window);

struct XPlace {
  bool Viewable = false;  // mapped, with every parent mapped
  RECT Outline = {};      // on the root window, in Win32's screen coordinates
};

// False when the window has no X window (not under Wine) or xwininfo could not be read.
bool ReadXPlace(HWND window, XPlace& place);
// Waits (bounded) until the display shows the window mapped with exactly this outline.
bool WaitXShows(HWND window, const RECT& outline, DWORD budget_ms = 10000);

// Waits (bounded) until the display shows the window mapped with the outline Win32 gives it: the
// window manager's answer to a change (a maximise, say) has then been read.
bool WaitXAgrees(HWND window, DWORD budget_ms = 10000);

// Waits (bounded) until the window is at rest: the display has shown it where Win32 has it for
// rest_ms on end. A window manager's or the display's late answer to a change (a hide and show, a
// frame step) has then been read, and cannot undo what the test does next.
bool WaitXRests(HWND window, DWORD rest_ms, DWORD budget_ms = 10000);

}  // namespace wintest
