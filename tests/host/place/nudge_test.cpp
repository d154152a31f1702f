// The arrow keys' placement steps: moves of 1 and 10 px, and sizes from the right and bottom edges
// with Ctrl; a run of waiting presses, a held key's repeats and taps of one key or several, each with
// its own modifiers, summed; no press shrinking the black area below 1 by 1, each held in its turn.
#include <gtest/gtest.h>

#include <vector>

#include "place/nudge.h"

namespace {

void ExpectNudge(const CoverNudge& got, const CoverNudge& want) {
  EXPECT_EQ(got.Dx, want.Dx);
  EXPECT_EQ(got.Dy, want.Dy);
  EXPECT_EQ(got.Dw, want.Dw);
  EXPECT_EQ(got.Dh, want.Dh);
}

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
    ExpectNudge(NudgeFor(c.key, c.shift, c.ctrl), c.nudge);
  }
}

// Presses of one key with the same modifiers, times times.
struct Presses {
  int times;
  ArrowKey key;
  bool shift, ctrl;
};
const ArrowKey L = ArrowKey::Left, R = ArrowKey::Right, U = ArrowKey::Up, D = ArrowKey::Down;

CoverNudge RunOf(int32_t width, int32_t height, const std::vector<Presses>& presses) {
  NudgeRun run = StartNudgeRun(width, height);
  for (const Presses& p : presses)
    for (int i = 0; i < p.times; ++i) AddPress(run, p.key, p.shift, p.ctrl);
  return run.Nudge;
}

TEST(CoverNudge, ARunOfWaitingArrowKeysMakesOneNudgeOfAllItsStepsEachWithItsModifiers) {
  struct Case {
    const char* name;
    std::vector<Presses> presses;
    CoverNudge nudge;
  };
  const Case cases[] = {
      {"one tap", {{1, R, false, false}}, {1, 0, 0, 0}},
      {"a held key's repeats", {{7, L, true, false}}, {-70, 0, 0, 0}},
      {"a held Ctrl+Down's repeats", {{30, D, false, true}}, {0, 0, 0, 30}},
      {"Right and Down in turn: diagonal",
       {{1, R, false, false}, {1, D, false, false}, {1, R, false, false}, {1, D, false, false}}, {2, 2, 0, 0}},
      {"Left and Right take each other back", {{1, L, false, false}, {1, R, false, false}, {1, L, false, false}},
       {-1, 0, 0, 0}},
      {"with Ctrl the same steps size, by tens with Shift", {{1, R, false, true}, {1, U, true, true}}, {0, 0, 1, -10}},
      {"taps with a Shift tap between them", {{2, R, false, false}, {1, R, true, false}}, {12, 0, 0, 0}},
      {"Shift chords and plain taps", {{1, L, true, false}, {1, L, false, false}, {1, L, true, false}},
       {-21, 0, 0, 0}},
      {"Ctrl chords among taps: a move and a size", {{1, R, false, true}, {1, R, false, false}, {1, D, false, true}},
       {1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNudge(RunOf(200, 150, c.presses), c.nudge);
  }
}

// Each press holds at a black area of 1 by 1 in its turn, as it would pressed on its own; a run that
// held only its sum would leave 30 narrower and one wider at 1 px, where one at a time they end at 11.
TEST(CoverNudge, KeysNeverShrinkTheBlackAreaBelowOnePixelPressByPress) {
  struct Case {
    const char* name;
    int32_t width, height;  // the black area before the run
    std::vector<Presses> presses;
    CoverNudge nudge;
  };
  const Case cases[] = {
      {"far from the edge: unchanged", 200, 150, {{1, L, false, true}, {1, U, false, true}}, {0, 0, -1, -1}},
      {"down to exactly 1", 11, 50, {{1, L, true, true}}, {0, 0, -10, 0}},
      {"held at 1", 5, 50, {{1, L, true, true}}, {0, 0, -4, 0}},
      {"already 1: no further", 50, 1, {{1, U, true, true}}, {0, 0, 0, 0}},
      {"30 narrower, then one wider: 11 px", 200, 150, {{30, L, true, true}, {1, R, true, true}}, {0, 0, -189, 0}},
      {"30 shorter, then one taller: 11 px", 200, 150, {{30, U, true, true}, {1, D, true, true}}, {0, 0, 0, -139}},
      {"past the floor and back by single pixels", 5, 5, {{10, L, false, true}, {3, R, false, true}}, {0, 0, -1, 0}},
      {"back and forth across it", 12, 50,
       {{2, L, true, true}, {1, R, true, true}, {3, L, true, true}, {2, R, true, true}}, {0, 0, 9, 0}},
      {"each side on its own", 12, 0, {{3, L, true, true}, {1, D, true, true}}, {0, 0, -11, 10}},
      {"squeezed to nothing by the file: not shrunk further", 0, 0, {{1, L, false, true}, {1, U, false, true}},
       {0, 0, 0, 0}},
      {"(a negative size never comes from the system, but holds too)", -20, -5, {{3, L, false, true}},
       {0, 0, 0, 0}},
      {"below 1, growing is never held, and the area grown is held at 1", 0, 1,
       {{1, R, true, true}, {20, L, false, true}, {1, R, false, true}, {1, D, true, true}}, {0, 0, 2, 10}},
      {"moves among them are never held", 3, 3,
       {{1, L, false, false}, {5, L, false, true}, {1, R, true, false}, {1, R, false, true}, {2, U, true, false}},
       {9, -20, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", on " << c.width << "x" << c.height);
    ExpectNudge(RunOf(c.width, c.height, c.presses), c.nudge);
  }
}

}  // namespace
