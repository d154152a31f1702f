// Placeholder workers until the simulator link lands: the link never opens.
#include "link/link_workers_win32.h"

#include "common/precise_sleep.h"

static CRITICAL_SECTION gLinkMutexPlaceholder;

void CreateLinkMutex() { InitializeCriticalSection(&gLinkMutexPlaceholder); }

DWORD WINAPI ConnectWorker(LPVOID) {
  for (;;) PreciseSleep(1000);
}

DWORD WINAPI PollWorker(LPVOID) {
  for (;;) PreciseSleep(10);
}

void CloseLinkAtExit() {}
