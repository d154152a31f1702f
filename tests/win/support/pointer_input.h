// Real pointer input on the session's X display, for the suites that need the system's own handling
// of the mouse (hit-testing, the move and size loop), which posted messages skip: xdotool, run on the
// Linux side. Points are in Win32's screen coordinates; the display's origin is the virtual screen's
// top-left corner (with a monitor left of the primary, Win32's x is negative there). Each starts xdotool and may
// return before its input has reached the display (Wine cannot wait for a Linux program), so callers
// wait on what the window shows; false when it could not be started (no Linux side).
#pragma once

#include <windows.h>

#include <string>

namespace wintest {

// xdotool's words that move the pointer to at, for a caller that strings its own input together.
std::string PointerMoveWords(POINT at);
// The pointer moved to at, no button.
bool MovePointer(POINT at);
// Left button down at from, the pointer led to to in a few steps, the button up there.
bool DragPointer(POINT from, POINT to);
// One click of button (1 left, 3 right) at at.
bool ClickPointer(POINT at, int button);
// The pointer moved to at and the left button pressed there, held until ReleasePointer.
bool PressPointer(POINT at);
bool ReleasePointer();

}  // namespace wintest
