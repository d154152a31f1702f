// Finding another process's top-level windows, for the suites and the bench that drive the real
// programs from outside.
#pragma once

#include <windows.h>

#include <string>

namespace wintest {

// A window's outline as "left,top widthxheight", for the failure messages of the placing tests.
std::string RectText(const RECT& r);

// The first top-level window of class cls (a name, or "#32768" style) that process pid owns;
// visible_only skips hidden ones. nullptr when there is none.
HWND ProcessWindow(DWORD pid, const char* cls, bool visible_only = false);

// How many top-level windows of any class process pid owns, less the system's "Default IME" window:
// the system makes one for a thread when the thread first has the keyboard focus, which a window
// manager gives at a moment of its own choosing, so it is no window of the program's.
int ProcessWindowCount(DWORD pid);

}  // namespace wintest
