#include "place/nudge.h"

#include <algorithm>

CoverNudge NudgeFor(ArrowKey key, bool shift, bool ctrl, int32_t presses) {
  const int32_t step = (shift ? 10 : 1) * presses;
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

void AddPress(CoverNudge& run, ArrowKey key, bool shift, bool ctrl) {
  const CoverNudge n = NudgeFor(key, shift, ctrl);
  run = {run.Dx + n.Dx, run.Dy + n.Dy, run.Dw + n.Dw, run.Dh + n.Dh};
}

namespace {

// A change of one side of the black area, shrinking no further than to 1 pixel.
int32_t KeepOnePixel(int32_t change, int32_t side) { return std::max(change, std::min(0, 1 - side)); }

}  // namespace

CoverNudge KeepBlackAreaVisible(const CoverNudge& nudge, int32_t client_width, int32_t client_height) {
  return {nudge.Dx, nudge.Dy, KeepOnePixel(nudge.Dw, client_width), KeepOnePixel(nudge.Dh, client_height)};
}
