// ConnectWorker keeps the link open, PollWorker reads the three snapshot bytes through it.
#include "link/link_workers_win32.h"

#include "common/precise_sleep.h"
#include "common/scoped_win32.h"
#include "link/link_open.h"
#include "link/link_process.h"
#include "link/request_area.h"
#include "link/sim_snapshot.h"

CRITICAL_SECTION LinkMutex;
LinkResult WorkerLinkResult = LinkOk;

namespace {
constexpr unsigned kConnectRetryMs = 1000;
constexpr unsigned kPollPeriodMs = 10;
// Longer than a normal exchange or an accepted handshake, short enough not to hold up the exit.
constexpr ULONGLONG kExitLockBudgetMs = 400;

bool LinkMutexCreated = false;
}  // namespace

void CreateLinkMutex() {
  InitializeCriticalSection(&LinkMutex);
  LinkMutexCreated = true;
}

DWORD WINAPI ConnectWorker(LPVOID) {
  for (;;) {
    {
      ScopedLock lock(LinkMutex);
      if (SimSnapshot.Connected.load() == 0) SimSnapshot.Connected.store(LinkOpen(0, &WorkerLinkResult) ? 1 : 0);
    }
    PreciseSleep(kConnectRetryMs);
  }
}

DWORD WINAPI PollWorker(LPVOID poll_offsets) {
  const PollOffsets offsets = *static_cast<const PollOffsets*>(poll_offsets);
  for (;;) {
    // Only this thread clears Connected, so a 1 seen here is still 1 once the lock is held.
    if (SimSnapshot.Connected.load() != 0) {
      ScopedLock lock(LinkMutex);
      LinkRead(offsets.Avionics, 1, &SimSnapshot.Avionics, &WorkerLinkResult);
      LinkRead(offsets.Power, 1, &SimSnapshot.Power, &WorkerLinkResult);
      if (offsets.HasDimmer)
        LinkRead(offsets.Dimmer, 1, &SimSnapshot.Dimmer, &WorkerLinkResult);
      else
        SimSnapshot.Dimmer.store(255);
      if (!LinkProcess(&WorkerLinkResult)) {
        LinkClose();
        SimSnapshot.Connected.store(0);
      }
    }
    PreciseSleep(kPollPeriodMs);
  }
}

void CloseLinkAtExit() {
  if (!LinkMutexCreated) return;
  const ULONGLONG give_up = GetTickCount64() + kExitLockBudgetMs;
  while (!TryEnterCriticalSection(&LinkMutex)) {
    if (GetTickCount64() >= give_up) return;
    Sleep(1);
  }
  LinkClose();
  SimSnapshot.Connected.store(0);
}
