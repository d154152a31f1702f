// settext_count_hook.dll: the title test's window of observation inside Ombrivo. The test hooks
// Ombrivo's window thread with CountSetText (WH_CALLWNDPROC), so the system loads this library into
// Ombrivo, and every WM_SETTEXT its windows are sent adds one to a counter in named shared memory
// that the test reads.
#include <windows.h>

#include <cstdio>

#include "settext_count_hook.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK CountSetText(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lparam)->message == WM_SETTEXT) {
    char name[64];
    std::snprintf(name, sizeof name, kSetTextCounterName, static_cast<unsigned long>(GetCurrentProcessId()));
    HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
    if (mapping != nullptr) {
      void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(LONG));
      if (view != nullptr) {
        InterlockedIncrement(static_cast<volatile LONG*>(view));
        UnmapViewOfFile(view);
      }
      CloseHandle(mapping);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}
