// The arrow keys' placement steps: moves of 1 and 10 px, and sizes from the right and bottom edges
// with Ctrl.
#include <gtest/gtest.h>

#include "cover/cover_nudge.h"

namespace {

// Shift picks the step, 10 instead of 1, and Ctrl puts it in Dw or Dh instead of Dx or Dy. Right
// with both gives Dw 10 and Dx 0: the position stays, the width grows. Left and Up are negative,
// so with Ctrl they shrink the cover.
TEST(CoverNudge, ArrowsMoveAndCtrlArrowsSizeFromTheRightAndBottomEdges) {
  struct Case {
    ArrowKey key;
    bool shift, ctrl;
    CoverNudge nudge;
  };
  const Case cases[] = {
      {ArrowKey::Left, false, false, {-1, 0, 0, 0}},  {ArrowKey::Right, false, false, {1, 0, 0, 0}},
      {ArrowKey::Up, false, false, {0, -1, 0, 0}},    {ArrowKey::Down, false, false, {0, 1, 0, 0}},
      {ArrowKey::Left, true, false, {-10, 0, 0, 0}},  {ArrowKey::Down, true, false, {0, 10, 0, 0}},
      {ArrowKey::Right, false, true, {0, 0, 1, 0}},   {ArrowKey::Left, false, true, {0, 0, -1, 0}},
      {ArrowKey::Down, false, true, {0, 0, 0, 1}},    {ArrowKey::Up, false, true, {0, 0, 0, -1}},
      {ArrowKey::Right, true, true, {0, 0, 10, 0}},   {ArrowKey::Up, true, true, {0, 0, 0, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(c.key) << " shift " << c.shift << " ctrl " << c.ctrl);
    const CoverNudge n = NudgeFor(c.key, c.shift, c.ctrl);
    // All four are compared, so a step that also leaks into a field meant to stay 0 fails too.
    EXPECT_EQ(n.Dx, c.nudge.Dx);
    EXPECT_EQ(n.Dy, c.nudge.Dy);
    EXPECT_EQ(n.Dw, c.nudge.Dw);
    EXPECT_EQ(n.Dh, c.nudge.Dh);
  }
}

}  // namespace
