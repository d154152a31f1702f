#include "place/nudge.h"

#include <algorithm>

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

NudgeRun StartNudgeRun(int32_t client_width, int32_t client_height) {
  return {{0, 0, 0, 0}, client_width, client_height};
}

namespace {

// A change of one side of the black area, shrinking no further than to 1 pixel.
int32_t KeepOnePixel(int32_t change, int32_t side) { return std::max(change, std::min(0, 1 - side)); }

}  // namespace

void AddPress(NudgeRun& run, ArrowKey key, bool shift, bool ctrl) {
  const CoverNudge press = NudgeFor(key, shift, ctrl);
  // Held press by press, not on the sum: thirty Ctrl+Shift+Left and a Ctrl+Shift+Right end 11 px
  // wide, as pressed one at a time, where the sum held would leave 1 px.
  const int32_t dw = KeepOnePixel(press.Dw, run.Width), dh = KeepOnePixel(press.Dh, run.Height);
  run.Nudge = {run.Nudge.Dx + press.Dx, run.Nudge.Dy + press.Dy, run.Nudge.Dw + dw, run.Nudge.Dh + dh};
  run.Width += dw;
  run.Height += dh;
}
