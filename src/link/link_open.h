// Opening the link (server window, message, named shared memory, version handshake) and closing it
// (Win32 layer: link_open_win32.cpp). Both run under LinkMutex.
#pragma once

#include <cstdint>

#include "link/link_result.h"

// Find the server, create the request area and run the version handshake. requested_version 0
// accepts any simulator.
bool LinkOpen(uint32_t requested_version, LinkResult* result);
// Give back everything LinkOpen took; harmless on a closed or half-open link.
void LinkClose();
