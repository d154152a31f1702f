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

// The change that a number of presses of one key with the same modifiers makes (a held key's repeats
// that were waiting together): each press's step, summed.
CoverNudge NudgeFor(ArrowKey key, bool shift, bool ctrl, int32_t presses = 1);

// A run of arrow keys that waited together in the queue, taps and repeats of one key or of several,
// with Shift and Ctrl pressed and let go between them, makes one nudge: every press's step, each with
// the Shift and Ctrl it was pressed with, summed into run (Right and Down make one diagonal step;
// Left and Right take each other back; Ctrl chords size while the taps between them move).
void AddPress(CoverNudge& run, ArrowKey key, bool shift, bool ctrl);

// The same nudge with its shrinking held where the black area (client_width by client_height) would
// get smaller than 1 by 1 pixel, so the keys never make a cover that cannot be seen or clicked. An
// area already smaller than that (as a settings file may ask for) is not shrunk further, and growing
// is never held.
CoverNudge KeepBlackAreaVisible(const CoverNudge& nudge, int32_t client_width, int32_t client_height);
