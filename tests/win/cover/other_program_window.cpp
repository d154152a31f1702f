// Test helper: another program's ordinary window on the desktop, as the simulator's or the stand-in's
// would be, so that hiding the cover can hand activation to another process. Shows one window of
// class "OmbrivoTestOther" and runs until it is killed.
//   other_program_window.exe [X Y] [--watch]
// At 500,400 unless X Y are given. With --watch it is shown without activation (a click activates it),
// and its title says whether it holds the foreground and
// how many keys it was sent: "Another program" until it is first the foreground window, then
// "Another program active, N keys"; once another window takes the foreground after that, the title
// stays "Another program lost the foreground, N keys", so a moment's loss is still seen afterwards.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool gWatch = false;
bool gWasActive = false, gLost = false;
int gKeys = 0;

void ShowState(HWND w) {
  if (!gWasActive) return;
  char title[80];
  std::snprintf(title, sizeof title, "Another program %s, %d keys", gLost ? "lost the foreground" : "active", gKeys);
  SetWindowTextA(w, title);
}

LRESULT CALLBACK OtherProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (gWatch && m == WM_TIMER) {
    // Read every few milliseconds: a loss the cover's pass makes and undoes is seen too.
    const bool active = GetForegroundWindow() == w;
    if (active && !gWasActive) {
      gWasActive = true;
      ShowState(w);
    } else if (!active && gWasActive && !gLost) {
      gLost = true;
      ShowState(w);
    }
    return 0;
  }
  if (gWatch && m == WM_KEYDOWN) {
    ++gKeys;
    ShowState(w);
  }
  return DefWindowProcA(w, m, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int x = 500, y = 400, i = 1;
  if (__argc > 2 && __argv[1][0] != '-') {
    x = std::atoi(__argv[1]);
    y = std::atoi(__argv[2]);
    i = 3;
  }
  for (; i < __argc; ++i) {
    if (std::strcmp(__argv[i], "--watch") != 0) return 2;
    gWatch = true;
  }
  WNDCLASSA cls = {};
  cls.lpfnWndProc = OtherProc;
  cls.hInstance = instance;
  cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  cls.lpszClassName = "OmbrivoTestOther";
  RegisterClassA(&cls);
  HWND w = CreateWindowExA(0, cls.lpszClassName, "Another program", WS_OVERLAPPEDWINDOW | (gWatch ? 0 : WS_VISIBLE), x, y,
                           240, 160, nullptr, nullptr, instance, nullptr);
  if (gWatch && w != nullptr) {
    SetTimer(w, 1, 5, nullptr);
    ShowWindow(w, SW_SHOWNOACTIVATE);
  }
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
