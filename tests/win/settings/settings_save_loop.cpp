// Test helper: saves the settings in the current folder over and over, alternating two records,
// until it is killed. Signals the named event once the first save is done.
//   settings_save_loop.exe <event>
#include <windows.h>

#include "save_loop_records.h"

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1]);
  if (!ready) return 3;
  for (unsigned n = 0;; ++n) {
    PutSaveLoopRecord(static_cast<int>(n % 2));
    SaveSettings();
    if (n == 0) SetEvent(ready);
  }
}
