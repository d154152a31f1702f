// The cover window's operations, as the rest of the program sees them: plain types only.
// The Win32 layer (cover_window_win32.cpp) implements them; every operation does nothing while no
// window exists. The menu is in cover_menu.h.
#pragma once

#include <cstdint>

// 1 while the window has no frame; shown as the check mark of "Sans Bordure".
extern uint8_t Borderless;

// Creates the framed window around the stored client size, shows it and paints it black.
// Returns whether the window exists.
bool OpenCover();
// Layered alpha of the whole window: 255 opaque (gauge hidden), 0 transparent.
void SetCoverAlpha(uint8_t alpha);
void ShowCover();
void HideCover();
void SetCoverTopmost();
// Title with the link state, connected or not. Set only when the title shown differs from it, byte for
// byte; read from the window on every call, so a title changed from outside is put right by the next.
void SetCoverTitle(bool connected);
// Gives the window its frame or takes it away, and sets Borderless; leaves Settings.Border alone.
void SetCoverFrame(bool framed);
// Menu item "Sans Bordure": switches the frame and writes Settings.Border (1 framed, 0 borderless).
void ToggleCoverFrame();
// Outer top-left corner into PosWindowX/Y; client size into TailleWindowX/Y (low 16 bits).
void RecordCoverPosition();
void RecordCoverSize();
// Destroys the window, unregisters its class and deletes the black brush.
void CloseCover();
