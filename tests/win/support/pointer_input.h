// Real pointer input on the session's X display, for the suites that need the system's own handling
// of the mouse (hit-testing, the move and size loop), which posted messages skip: xdotool, run on the
// Linux side. Under Wine the screen's coordinates are the display's. Each starts xdotool and may
// return before its input has reached the display (Wine cannot wait for a Linux program), so callers
// wait on what the window shows; false when it could not be started (no Linux side).
#pragma once

#include <windows.h>

namespace wintest {

// Left button down at from, the pointer led to to in a few steps, the button up there.
bool DragPointer(POINT from, POINT to);
// One click of button (1 left, 3 right) at at.
bool ClickPointer(POINT at, int button);
// A double-click of the left button at at.
bool DoubleClickPointer(POINT at);

}  // namespace wintest
