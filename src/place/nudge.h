// Fine placement from the keyboard: while the cover has the focus, the arrow keys move it by one
// pixel (ten with Shift); with Ctrl they make the black area wider, narrower, taller or shorter from
// its right and bottom edges instead. Portable: the window procedure decodes the key and applies
// the change through the ordinary move and size path.
#pragma once

#include <cstdint>

enum class ArrowKey { Left, Right, Up, Down };

// How the window's outline changes: its top-left corner by Dx, Dy, its size by Dw, Dh.
struct CoverNudge {
  int32_t Dx, Dy, Dw, Dh;
};

// The change one press of the key makes, with the Shift and Ctrl it was pressed with.
CoverNudge NudgeFor(ArrowKey key, bool shift, bool ctrl);

// A run of arrow presses that waited together in the queue, taps and repeats of one key or of
// several, with Shift and Ctrl pressed and let go between them, made into one nudge, and the black
// area the presses so far leave.
struct NudgeRun {
  CoverNudge Nudge;
  int32_t Width, Height;
};

// A run not yet pressed, over a black area of client_width by client_height.
NudgeRun StartNudgeRun(int32_t client_width, int32_t client_height);

// Adds one press, in its order, as it would come pressed on its own: its step with the Shift and Ctrl
// it was pressed with (Right and Down make one diagonal step; Left and Right take each other back;
// Ctrl chords size while the taps between them move), its shrinking held where the black area would
// get smaller than 1 by 1 pixel, so the keys never make a cover that cannot be seen or clicked. An
// area already smaller than that (as a settings file may ask for) is not shrunk further, and growing
// is never held.
void AddPress(NudgeRun& run, ArrowKey key, bool shift, bool ctrl);
