#include "cover/cover_nudge.h"

CoverNudge NudgeFor(ArrowKey key, bool shift, bool ctrl) {
  const int32_t step = shift ? 10 : 1;
  int32_t x = 0, y = 0;
  switch (key) {
    case ArrowKey::Left: x = -step; break;
    case ArrowKey::Right: x = step; break;
    case ArrowKey::Up: y = -step; break;
    case ArrowKey::Down: y = step; break;
  }
  // Sizing keeps the top-left corner where the user put it and works on the right and bottom edges.
  return ctrl ? CoverNudge{0, 0, x, y} : CoverNudge{x, y, 0, 0};
}
