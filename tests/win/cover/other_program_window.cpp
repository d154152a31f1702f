// Test helper: another program's ordinary window on the desktop, as the simulator's or the stand-in's
// would be, so that hiding the cover can hand activation to another process. Shows one window of
// class "OmbrivoTestOther" and runs until it is killed.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA cls = {};
  cls.lpfnWndProc = DefWindowProcA;
  cls.hInstance = instance;
  cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  cls.lpszClassName = "OmbrivoTestOther";
  RegisterClassA(&cls);
  CreateWindowExA(0, cls.lpszClassName, "Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 400, 240, 160,
                  nullptr, nullptr, instance, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
