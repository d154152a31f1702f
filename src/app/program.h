// The spine of the program: start-up in its fixed order, one pass of the main loop, and the
// steps of the exit path that come before the process ends.
#pragma once

// Defaults, settings file, offsets, the cover window with its alpha, top-most placement and menu,
// the link workers, the cover's memory, the frame. Returns false when the window could not be
// created; the caller then ends at once without touching the settings file.
bool StartUp();

// Title and polling, CoverTick, one event, 50 ms, the event's handling. Returns false when the
// loop must end (a close request, or "Quitter").
bool MainLoopPass();

// A borderless window's client spans the framed outline it was created with: turn it back into
// the client size of a framed window (fixed 8 by 34, 16-bit wrap). Framed windows keep theirs.
void CorrectBorderlessSize();

// Exit path up to the end of the process: size correction, settings saved, window destroyed.
void FinishProgram();
