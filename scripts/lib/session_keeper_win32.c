/* One hidden window that lives as long as the Wine session: Wine's desktop process ends a few seconds
   after the last window of the session is gone, and the first window of the next program then waits
   more than ten seconds for a new one. Built and started by wine-session.sh; ends with the server. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  WNDCLASSA cls = {0};
  MSG msg;
  (void)previous;
  (void)command_line;
  (void)show;
  cls.lpfnWndProc = DefWindowProcA;
  cls.hInstance = instance;
  cls.lpszClassName = "OmbrivoSessionKeeper";
  RegisterClassA(&cls);
  /* Never shown: it takes no place on the screen and never the focus. */
  CreateWindowExA(WS_EX_TOOLWINDOW, cls.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, instance, NULL);
  while (GetMessageA(&msg, NULL, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
