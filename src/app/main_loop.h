// One pass of the main loop, run by the program entry until it returns false.
#pragma once

// Title and polling, CoverTick, one event, 50 ms, the event's handling. Returns false when the
// loop must end (a close request, or "Quitter").
bool MainLoopPass();
