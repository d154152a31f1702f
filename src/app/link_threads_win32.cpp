#include "app/link_threads.h"

#include <windows.h>

#include "link/link_workers_win32.h"

namespace {

HANDLE gConnectWorkerThread = nullptr;
HANDLE gPollWorkerThread = nullptr;
// PollWorker's argument; it lives as long as the process, as the thread does.
PollOffsets gPollOffsets = {};

// Started and not yet ended: a wait with a zero time-out times out.
bool ThreadAlive(HANDLE thread) { return thread != nullptr && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT; }

HANDLE StartWorker(LPTHREAD_START_ROUTINE worker, void* argument) {
  return CreateThread(nullptr, 4096, worker, argument, 0, nullptr);
}

}  // namespace

void StartLinkWorkers(const PollOffsets& offsets) {
  gPollOffsets = offsets;
  CreateLinkMutex();
  if (!ThreadAlive(gConnectWorkerThread)) gConnectWorkerThread = StartWorker(ConnectWorker, nullptr);
}

void StartPollWorkerIfStopped() {
  if (ThreadAlive(gPollWorkerThread)) return;
  if (gPollWorkerThread != nullptr) CloseHandle(gPollWorkerThread);
  gPollWorkerThread = StartWorker(PollWorker, &gPollOffsets);
}
