// The popup menu's handle, for the layer that implements cover_menu.h and for tests that look at it.
#pragma once

#include <windows.h>

// Null until BuildCoverMenu, never destroyed: it ends with the process.
extern HMENU CoverMenu;
