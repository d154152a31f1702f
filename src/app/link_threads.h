// Starting the link's worker threads (Win32 layer: link_threads_win32.cpp). The user-interface
// thread only starts them and asks whether they run; it never calls a link operation.
#pragma once

#include "link/poll_offsets.h"

// Creates LinkMutex, then starts ConnectWorker if it is not alive (at start-up it never is). The
// offsets are what PollWorker will read; they are taken now, before any worker runs.
void StartLinkWorkers(const PollOffsets& offsets);
// Starts PollWorker with the offsets given at start-up, unless its thread is alive; a thread that
// could not be created is tried again on the next call.
void StartPollWorkerIfStopped();
