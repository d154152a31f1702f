/* The Wine session's readiness probe: started by its Linux path, as ctest starts every test, it says
   "session ready" and ends with 0 once the session keeper's window exists, that is once the session's
   desktop takes windows. Ends with 1 otherwise; wine-session.sh starts it again until it says so.
   After that line, one line per monitor the program sees, "monitor LEFT TOP RIGHT BOTTOM", with
   " primary" on the primary's: a session with several monitors is ready once every architecture sees
   them all (a program started early in a fresh session has seen only the primary). */
#include <stdio.h>
#include <windows.h>

static BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data) {
  MONITORINFO info;
  (void)dc;
  (void)rect;
  (void)data;
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  printf("monitor %ld %ld %ld %ld%s\n", (long)info.rcMonitor.left, (long)info.rcMonitor.top,
         (long)info.rcMonitor.right, (long)info.rcMonitor.bottom,
         (info.dwFlags & MONITORINFOF_PRIMARY) ? " primary" : "");
  return TRUE;
}

int main(void) {
  if (FindWindowA("OmbrivoSessionKeeper", NULL) == NULL) return 1;
  puts("session ready");
  EnumDisplayMonitors(NULL, NULL, PrintMonitor, 0);
  return 0;
}
