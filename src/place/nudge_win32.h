// The window side of the keyboard nudges (nudge.h): reads the arrow keys from the cover's
// queue and moves or sizes the window like a drag would.
#pragma once

#include <windows.h>

// A WM_KEYDOWN of the cover's window: an arrow key, with the arrow keys waiting behind it, makes one
// nudge. False for any other key, which the window procedure passes on.
bool NudgeForKeyDown(HWND window, WPARAM virtual_key);
// Whether a press of the key nudges the cover: an arrow key.
bool IsNudgeKey(WPARAM virtual_key);
