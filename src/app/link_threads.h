// Starting the link's worker threads (Win32 layer: link_threads_win32.cpp). The user-interface
// thread only starts them and asks whether they run; it never calls a link operation.
#pragma once

// Creates LinkMutex, then starts ConnectWorker if it is not alive (at start-up it never is).
void StartLinkWorkers();
// Starts PollWorker unless its thread is alive; a thread that could not be created is tried
// again on the next call.
void StartPollWorkerIfStopped();
