/* The Wine session's readiness probe: started by its Linux path, as ctest starts every test, it says
   "session ready" and ends with 0 once the session keeper's window exists, that is once the session's
   desktop takes windows. Ends with 1 otherwise; wine-session.sh starts it again until it says so. */
#include <stdio.h>
#include <windows.h>

int main(void) {
  if (FindWindowA("OmbrivoSessionKeeper", NULL) == NULL) return 1;
  puts("session ready");
  return 0;
}
