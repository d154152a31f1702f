// The cover window's operations, as the rest of the program sees them: plain types only.
// The Win32 layer (cover_window_win32.cpp) implements them; every operation does nothing while no
// window exists. The menu is in cover_menu.h.
#pragma once

#include <cstdint>

// 1 while the window has no frame; shown as the check mark of "Sans Bordure".
extern uint8_t Borderless;

// What the frame adds to the client size of the framed window, as measured just before SetCoverFrame
// last took the frame away: outline minus client, or the style's own frame where the window is
// minimised or an outline smaller than the frame leaves no client. The exit path takes it off a
// borderless window's size; it starts at 8 by 34, what it was taken to be before it was measured.
struct FrameThickness {
  int32_t Width;
  int32_t Height;
};
extern FrameThickness CoverFrameThickness;

// While the user moves or sizes the window in the system's move/size loop, the whole cover shows
// at this alpha, so the gauge and the cover are seen together; afterwards it gets its own alpha back.
inline constexpr uint8_t kPlacingAlpha = 128;

// Creates the framed window around the stored client size, shows it and paints it black.
// Returns whether the window exists.
bool OpenCover();
// Layered alpha of the whole window: 255 opaque (gauge hidden), 0 transparent. Set while the user
// places the window, it is kept and shown when the placing ends.
void SetCoverAlpha(uint8_t alpha);
// The alpha last given to SetCoverAlpha (255 before any): what the cover shows once the placing ends.
uint8_t CoverAlpha();
void ShowCover();
// How many times the window has been shown (OpenCover and ShowCover): the
// restack (cover_restack.h) answers each show, also one hidden and shown again within a pass.
extern uint32_t CoverShows;
void SetCoverTopmost();
// Gives the window its frame or takes it away, and sets Borderless; leaves Settings.Border alone.
// Taking the frame away first measures it into CoverFrameThickness. A cover that was the active
// window before is active and has the keyboard focus again afterwards.
void SetCoverFrame(bool framed);
// Menu item "Sans Bordure": switches the frame and writes Settings.Border (1 framed, 0 borderless).
// An outline given its frame back that is smaller than the frame plus 1 by 1 grows at its right and
// bottom edges to a black area of 1 by 1, so it can still be right-clicked.
void ToggleCoverFrame();
// Outer top-left corner into PosWindowX/Y; client size into TailleWindowX/Y (low 16 bits), or, in a
// direction where an outline smaller than its frame leaves no client, the outline less the style's
// frame (negative). While the window is minimised (its place then is the icon's, off the screen) or
// maximised (the screen's), both record its restored outline: where it last stood as a normal window.
void RecordCoverPosition();
void RecordCoverSize();
// Called by the window procedure when the session ends (WM_ENDSESSION with wParam TRUE), wherever
// the main loop is held then (a fade, the menu, a move loop): the system ends the process as soon
// as the message is answered, so this is the last moment to save.
void SetCoverSessionEndHandler(void (*handler)());
// Destroys the window, unregisters its class and deletes the black brush.
void CloseCover();
