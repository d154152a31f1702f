// The clients' request areas, kept mapped between their messages. Opening and mapping a client's
// area for every message costs more than the message itself; a client that polls a hundred times
// a second sends the same name each time. An area is let go as soon as its client has deleted the
// name's atom (its link is closed), or when the client has been silent for a while (it died
// without closing), so the server never keeps a client's shared memory alive for long.
#pragma once

#include <cstdint>

// The mapped area of the client whose shared memory is called name, mapping it on first use;
// nullptr when it cannot be opened or is smaller than the request area.
uint8_t* ClientAreaFor(const char* name);

// Lets go of every area whose atom is gone or that has not been used for kIdleAreaMs.
void ReleaseStaleClientAreas();

// Lets go of every area (the window closes).
void ReleaseAllClientAreas();

inline constexpr uint32_t kStaleAreaCheckMs = 50;
inline constexpr uint32_t kIdleAreaMs = 2000;
