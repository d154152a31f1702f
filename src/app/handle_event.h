// What the program does with one event of the cover window (the events themselves are the cover's:
// cover/cover_events.h).
#pragma once

#include <cstdint>

// Set by "Quitter"; ends the main loop at the end of the pass.
extern uint8_t QuitRequested;

// Handles one fetched event; returns 1 to go on, 0 to stop (a close request).
int HandleEvent(int32_t code);
