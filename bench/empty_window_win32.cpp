// bench_empty_window.exe: a plain window shown and a message loop, nothing else; the floor of
// Ombrivo's start-up time and working set with a window.
#include <windows.h>

#include "bench_names.h"

namespace {

LRESULT CALLBACK EmptyProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA cls = {};
  cls.lpfnWndProc = EmptyProc;
  cls.hInstance = instance;
  cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  cls.lpszClassName = kEmptyWindowClassName;
  if (!RegisterClassA(&cls)) return 1;
  HWND window = CreateWindowExA(0, kEmptyWindowClassName, "empty", WS_OVERLAPPEDWINDOW, 0, 0, 298, 317, nullptr,
                                nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
