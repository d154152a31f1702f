// The arrow keys' placement steps: moves of 1 and 10 px, and sizes from the right and bottom edges
// with Ctrl; a held key's waiting repeats, and a run of waiting taps of one key or several, each with
// its own modifiers, summed; no shrinking below a black area of 1 by 1.
#include <gtest/gtest.h>

#include <vector>

#include "place/nudge.h"

namespace {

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
    EXPECT_EQ(n.Dx, c.nudge.Dx);
    EXPECT_EQ(n.Dy, c.nudge.Dy);
    EXPECT_EQ(n.Dw, c.nudge.Dw);
    EXPECT_EQ(n.Dh, c.nudge.Dh);
  }
}

TEST(CoverNudge, WaitingRepeatsOfAKeyAddUpTheirSteps) {
  const CoverNudge moved = NudgeFor(ArrowKey::Left, true, false, 7);
  EXPECT_EQ(moved.Dx, -70);
  EXPECT_EQ(moved.Dw, 0);
  const CoverNudge sized = NudgeFor(ArrowKey::Down, false, true, 30);
  EXPECT_EQ(sized.Dy, 0);
  EXPECT_EQ(sized.Dh, 30);
}

TEST(CoverNudge, ARunOfWaitingArrowKeysMakesOneNudgeOfAllItsStepsEachWithItsModifiers) {
  struct Press {
    ArrowKey key;
    bool shift, ctrl;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
    CoverNudge nudge;
  };
  const ArrowKey L = ArrowKey::Left, R = ArrowKey::Right, U = ArrowKey::Up, D = ArrowKey::Down;
  const Case cases[] = {
      {"one tap", {{R, false, false}}, {1, 0, 0, 0}},
      {"taps of one key", {{R, false, false}, {R, false, false}, {R, false, false}}, {3, 0, 0, 0}},
      {"Right and Down in turn: diagonal", {{R, false, false}, {D, false, false}, {R, false, false}, {D, false, false}},
       {2, 2, 0, 0}},
      {"Left and Right take each other back", {{L, false, false}, {R, false, false}, {L, false, false}}, {-1, 0, 0, 0}},
      {"with Ctrl the same steps size, by tens with Shift", {{R, false, true}, {U, true, true}}, {0, 0, 1, -10}},
      {"taps with a Shift tap between them", {{R, false, false}, {R, false, false}, {R, true, false}}, {12, 0, 0, 0}},
      {"Shift chords and plain taps", {{L, true, false}, {L, false, false}, {L, true, false}}, {-21, 0, 0, 0}},
      {"Ctrl chords among taps: a move and a size", {{R, false, true}, {R, false, false}, {D, false, true}},
       {1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoverNudge n = {0, 0, 0, 0};
    for (const Press& p : c.presses) AddPress(n, p.key, p.shift, p.ctrl);
    EXPECT_EQ(n.Dx, c.nudge.Dx);
    EXPECT_EQ(n.Dy, c.nudge.Dy);
    EXPECT_EQ(n.Dw, c.nudge.Dw);
    EXPECT_EQ(n.Dh, c.nudge.Dh);
  }
}

TEST(CoverNudge, KeysNeverShrinkTheBlackAreaBelowOnePixel) {
  struct Case {
    int32_t dw, dh, width, height;  // the nudge's size change, the black area before it
    int32_t want_dw, want_dh;
  };
  const Case cases[] = {
      {-1, -1, 200, 150, -1, -1},      // far from the edge: unchanged
      {-10, 0, 11, 50, -10, 0},        // down to exactly 1
      {-10, 0, 5, 50, -4, 0},          // held at 1
      {0, -10, 50, 1, 0, 0},           // already 1: no further
      {-1, -1, 0, 0, 0, 0},            // squeezed to nothing by the file: left as it is
      {-3, -3, -20, -5, 0, 0},         // (a negative size never comes from the system, but holds too)
      {10, 10, 0, 1, 10, 10},          // growing is never held
      {-30, 10, 12, 0, -11, 10},       // each side on its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dw << "," << c.dh << " on " << c.width << "x" << c.height);
    const CoverNudge n = KeepBlackAreaVisible({3, 4, c.dw, c.dh}, c.width, c.height);
    EXPECT_EQ(n.Dx, 3);
    EXPECT_EQ(n.Dy, 4);
    EXPECT_EQ(n.Dw, c.want_dw);
    EXPECT_EQ(n.Dh, c.want_dh);
  }
}

}  // namespace
