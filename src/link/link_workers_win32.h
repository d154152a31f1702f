// The two link worker threads and their lock (Win32 layer). The user-interface thread creates the
// lock, starts the workers and asks whether they are alive; it never calls a link operation itself.
#pragma once

#include <windows.h>

#include "link/link_result.h"
#include "link/poll_offsets.h"

// Guards FsuipcLink with its request area, WorkerLinkResult and every write to SimSnapshot.
extern CRITICAL_SECTION LinkMutex;
// Result of the workers' link calls; nothing in the program reads it (a debugger may).
extern LinkResult WorkerLinkResult;

// Creates LinkMutex; called once at start-up before ConnectWorker starts.
void CreateLinkMutex();
// Thread procedures for CreateThread (stack 4096); neither returns. ConnectWorker ignores its
// parameter; PollWorker's is the address of the PollOffsets it reads, which must outlive it.
DWORD WINAPI ConnectWorker(LPVOID unused);
DWORD WINAPI PollWorker(LPVOID poll_offsets);
// Exit path: takes LinkMutex with a short bound and closes the link if it got the lock,
// so the shared-memory atom does not outlive the process. Never waits long on a busy peer.
// When it got the lock it keeps it: the process ends next, and no worker may open the link again.
void CloseLinkAtExit();
