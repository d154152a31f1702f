/* A wrong Ombrivo for proving the tour's checks: run by scripts/run in Ombrivo's place, it must fail.
   Built as it is, it shows an opaque black window where Ombrivo.ini lays the cover and never fades
   it; built with -DWRONG_COVER_NONE, it shows nothing at all. */
#include <windows.h>

#ifndef WRONG_COVER_NONE
static LRESULT CALLBACK CoverProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
#endif

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev, LPSTR cmd, int show) {
  (void)prev;
  (void)cmd;
  (void)show;
#ifdef WRONG_COVER_NONE
  (void)instance;
  for (;;) Sleep(1000);
#else
  const char* ini = ".\\Ombrivo.ini";
  int x = GetPrivateProfileIntA("system", "PosWindowX", 0, ini);
  int y = GetPrivateProfileIntA("system", "PosWindowY", 0, ini);
  /* The file holds the framed window's client size; a borderless cover fills the framed outline. */
  RECT outline = {0, 0, (LONG)GetPrivateProfileIntA("system", "TailleWindowX", 200, ini),
                  (LONG)GetPrivateProfileIntA("system", "TailleWindowY", 200, ini)};
  AdjustWindowRectEx(&outline, WS_OVERLAPPEDWINDOW, FALSE, 0);
  int w = outline.right - outline.left, h = outline.bottom - outline.top;
  WNDCLASSA wc = {0};
  wc.lpfnWndProc = CoverProc;
  wc.hInstance = instance;
  wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  wc.lpszClassName = "WrongCover";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "WrongCover", "Wrong cover", WS_POPUP, x, y, w, h,
                                NULL, NULL, instance, NULL);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
#endif
  return 0;
}
