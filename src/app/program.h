// The spine of the program: start-up in its fixed order, and the steps of the exit path that come
// before the process ends. The main loop's pass is in main_loop.h.
#pragma once

// Defaults, settings file, offsets, the cover window with its alpha, top-most placement and menu,
// the link workers, the cover's memory, the frame. Returns false when the window could not be
// created; the caller then ends at once without touching the settings file.
bool StartUp();

// Exit path up to the end of the process: size correction, settings saved, window destroyed.
void FinishProgram();
