// The spine of the program: start-up in its fixed order, and the steps of the exit path that come
// before the process ends. The main loop's pass is in main_loop.h.
#pragma once

// Defaults, settings file, offsets, the cover window with its alpha, top-most placement and menu,
// the link workers, the cover's memory, the frame. Returns false when the window could not be
// created; the caller then ends at once without touching the settings file.
bool StartUp();

// Exit path up to the end of the process: the window's place and size recorded once more, the size
// correction, settings saved (a file that cannot be written is told to the user, who may have it
// tried again: save_failure.h), window destroyed.
void FinishProgram();

// When the session ends the system ends the process without an exit path: save what the exit path
// would save, with the correction made on a copy, so the live settings stay as they are.
void SaveAtSessionEnd();
