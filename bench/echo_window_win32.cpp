// bench_echo_window.exe: the other end of the bare round trip. A window that answers its one
// registered message with 1 at once, the way a server answers a batch, with no work behind it.
#include <windows.h>

#include "bench_names.h"

namespace {

UINT gEchoMessage = 0;

LRESULT CALLBACK EchoProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == gEchoMessage) return 1;
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  gEchoMessage = RegisterWindowMessageA(kEchoMessageName);
  WNDCLASSA cls = {};
  cls.lpfnWndProc = EchoProc;
  cls.hInstance = instance;
  cls.lpszClassName = kEchoClassName;
  if (!gEchoMessage || !RegisterClassA(&cls)) return 1;
  // A top-level window like the server's, never shown.
  if (!CreateWindowExA(0, kEchoClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr)) return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
