// Sending one queued batch to the server window and handing out the answers (Win32 layer:
// link_process_win32.cpp). Callers hold LinkMutex from the first queued request to the return.
#pragma once

#include "link/link_result.h"

// Send the queued batch to the server and hand out the answers. The queue is empty afterwards.
bool LinkProcess(LinkResult* result);
