// ConnectWorker keeps the link open, PollWorker reads the three snapshot bytes through it.
#include "link/link_workers_win32.h"

#include "common/precise_sleep.h"
#include "link/fsuipc_link.h"
#include "link/sim_snapshot.h"
#include "settings/settings.h"

CRITICAL_SECTION LinkMutex;
LinkResult WorkerLinkResult = LinkOk;

namespace {
constexpr uint32_t kAvionicsOffset = 0x2E80;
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
    EnterCriticalSection(&LinkMutex);
    if (SimSnapshot.Connected.load() == 0) SimSnapshot.Connected.store(LinkOpen(0, &WorkerLinkResult) ? 1 : 0);
    LeaveCriticalSection(&LinkMutex);
    PreciseSleep(kConnectRetryMs);
  }
}

DWORD WINAPI PollWorker(LPVOID) {
  for (;;) {
    // Only this thread clears Connected, so a 1 seen here is still 1 once the lock is held.
    if (SimSnapshot.Connected.load() != 0) {
      EnterCriticalSection(&LinkMutex);
      LinkRead(kAvionicsOffset, 1, &SimSnapshot.Avionics, &WorkerLinkResult);
      LinkRead(static_cast<uint32_t>(Settings.OffsetValue), 1, &SimSnapshot.Power, &WorkerLinkResult);
      if (Settings.OffsetDimmerValue != 0)
        LinkRead(static_cast<uint32_t>(Settings.OffsetDimmerValue), 1, &SimSnapshot.Dimmer, &WorkerLinkResult);
      else
        SimSnapshot.Dimmer.store(255);
      if (!LinkProcess(&WorkerLinkResult)) {
        LinkClose();
        SimSnapshot.Connected.store(0);
      }
      LeaveCriticalSection(&LinkMutex);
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
