// The window side of showing the cover where it can be seen (on_monitor.h) and of keeping the
// system's moves around a display change out of the settings file (place_record.h).
#pragma once

#include <windows.h>

#include <cstdint>

// The outline the cover is created at, from the saved place and client size and the style it is
// created with: the saved one, or, for this run, the default size where the saved one is a size no
// cover saves, 1 pixel where it gives an outline of nothing (ShownSize), and the nearest monitor's
// work area where the outline meets no monitor. Starts the
// record of what the settings file takes of the cover's place.
RECT StartOutline(int32_t x, int32_t y, int32_t client_width, int32_t client_height, DWORD style);

// Every message of the cover's window procedure, before the procedure handles it; users_own while
// the user moves or sizes the cover (the system's loop, an arrow key). Notes who changed the
// window's place, and after a display change brings the cover back to its recorded place, or onto
// the nearest monitor when that place lies on none; a cover shown elsewhere at start looks again for
// its place a while. True for the messages it posts or times itself to do so, which the procedure
// then answers with 0.
bool KeepCoverSeen(HWND window, UINT message, WPARAM wparam, bool users_own);
