// What a process holds, counted from outside, so that leaks show: handles, GDI and USER objects,
// top-level windows and memory. For the fault and soak suites.
#pragma once

#include <windows.h>

namespace faults {

struct Holdings {
  DWORD Handles = 0;
  DWORD GdiObjects = 0;   // 0 where the system does not count them (Wine)
  DWORD UserObjects = 0;  // likewise
  int TopLevelWindows = 0;
  SIZE_T WorkingSet = 0;
  SIZE_T PeakWorkingSet = 0;
  SIZE_T PrivateBytes = 0;  // commit charge
};
Holdings HoldingsOf(HANDLE process, DWORD pid);
inline unsigned long long KiB(SIZE_T bytes) { return bytes / 1024; }
// Whether the GDI and USER counts mean anything: Wine answers 0 for every process, even one with a window.
inline bool GuiCountsMeaningful(const Holdings& h) { return h.UserObjects != 0 || h.GdiObjects != 0; }

}  // namespace faults
