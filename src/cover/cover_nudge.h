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

CoverNudge NudgeFor(ArrowKey key, bool shift, bool ctrl);
