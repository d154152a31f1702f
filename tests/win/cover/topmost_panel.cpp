// Test helper: another program's top-most window, as a gauge panel popped out of the simulator and
// kept on top would be. Shows one captioned window of class "OmbrivoTestPanel", filled blue, at the
// outline given (topmost_panel.exe X Y WIDTH HEIGHT), and runs until it is closed or killed.
#include <windows.h>

#include <cstdlib>

namespace {

LRESULT CALLBACK PanelProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(w, m, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int v[4] = {600, 300, 240, 160};
  for (int i = 0; i < 4 && i + 1 < __argc; ++i) v[i] = std::atoi(__argv[i + 1]);
  WNDCLASSA cls = {};
  cls.lpfnWndProc = PanelProc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  cls.hbrBackground = CreateSolidBrush(RGB(40, 120, 200));
  cls.lpszClassName = "OmbrivoTestPanel";
  RegisterClassA(&cls);
  HWND w = CreateWindowExA(WS_EX_TOPMOST, cls.lpszClassName, "Popped-out panel", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           v[0], v[1], v[2], v[3], nullptr, nullptr, instance, nullptr);
  if (w == nullptr) return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
