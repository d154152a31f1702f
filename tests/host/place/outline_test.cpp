// The outline rules in numbers: the frame measured or taken from the style where the outline cannot
// tell it, the size recorded for outlines smaller than their frame, growing back to a black area, the
// smallest tracking size, and where a minimised cover comes back to.
#include <gtest/gtest.h>

#include <utility>

#include "place/outline.h"

namespace {

constexpr OutlineSize kStyleFrame = {16, 39};  // what Wine's full frame adds to a client

TEST(CoverOutline, AnOutlineSmallerThanItsFrameKeepsTheStylesFrameAndRecordsLessThanNothing) {
  struct Case {
    const char* name;
    CoverOutline outline;
    OutlineSize client;  // as the system lays it out: 0 where the outline is smaller than the frame
    OutlineSize measured, recorded;
  } cases[] = {
      {"ordinary framed", {10, 20, 316, 359}, {290, 300}, {16, 39}, {290, 300}},
      {"a frame of another size measured", {0, 0, 300, 345}, {290, 300}, {10, 45}, {290, 300}},
      {"too narrow", {0, 0, 12, 100}, {0, 61}, {16, 39}, {-4, 61}},
      {"too low", {0, 0, 100, 30}, {84, 0}, {16, 39}, {84, -9}},
      {"a single pixel", {5, 5, 6, 6}, {0, 0}, {16, 39}, {-15, -38}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutlineSize m = MeasuredFrame(c.outline, c.client, kStyleFrame, false);
    EXPECT_EQ(m.Width, c.measured.Width);
    EXPECT_EQ(m.Height, c.measured.Height);
    const OutlineSize r = RecordedSize(c.client, c.outline, kStyleFrame);
    EXPECT_EQ(r.Width, c.recorded.Width);
    EXPECT_EQ(r.Height, c.recorded.Height);
    // A minimised window's outline is the icon's: the style's frame.
    const OutlineSize iconic = MeasuredFrame({0, 0, 160, 24}, {0, 0}, kStyleFrame, true);
    EXPECT_EQ(iconic.Width, kStyleFrame.Width);
    EXPECT_EQ(iconic.Height, kStyleFrame.Height);
  }
  // A borderless window adds no frame: its outline is its size, however small.
  const OutlineSize tiny = RecordedSize({1, 1}, {0, 0, 1, 1}, {0, 0});
  EXPECT_EQ(tiny.Width, 1);
  EXPECT_EQ(tiny.Height, 1);
}

TEST(CoverOutline, AFramedCoverKeepsABlackAreaOfOnePixelInTheLoopAndGrowsToOneWhenFramedAgain) {
  const OutlineSize in_loop = SmallestTrackingSize(true, true, kStyleFrame);
  EXPECT_EQ(in_loop.Width, 17);
  EXPECT_EQ(in_loop.Height, 40);
  // Outside the loop, and borderless, any outline goes.
  for (const auto& [loop, framed] : {std::pair{false, true}, {true, false}, {false, false}}) {
    const OutlineSize none = SmallestTrackingSize(loop, framed, kStyleFrame);
    EXPECT_EQ(none.Width, 0);
    EXPECT_EQ(none.Height, 0);
  }
  struct Case {
    OutlineSize outline, grown;
  } cases[] = {{{1, 1}, {17, 40}}, {{20, 12}, {20, 40}}, {{12, 300}, {17, 300}}, {{17, 40}, {17, 40}}, {{290, 290}, {290, 290}}};
  for (const Case& c : cases) {
    const OutlineSize g = GrownToABlackArea(c.outline, kStyleFrame);
    EXPECT_EQ(g.Width, c.grown.Width);
    EXPECT_EQ(g.Height, c.grown.Height);
  }
}

TEST(CoverOutline, AMinimisedOrMaximisedCoverKeepsItsRestoredOutline) {
  ForgetShownOutline();
  CoverOutline back = {};
  EXPECT_FALSE(RestoredOutline(back));
  NoteShownOutline({100, 50, 400, 390}, false, false);
  NoteShownOutline({101, 50, 401, 390}, false, false);  // a move just before the minimise
  NoteShownOutline({-32000, -32000, -31840, -31976}, true, false);
  ASSERT_TRUE(RestoredOutline(back));
  EXPECT_EQ(back.Left, 101);
  EXPECT_EQ(back.Right, 401);
  // Maximised, and minimised from there: the outline it had before the maximise.
  NoteShownOutline({-4, -4, 1284, 1028}, false, true);
  NoteShownOutline({-32000, -32000, -31840, -31976}, true, false);
  ASSERT_TRUE(RestoredOutline(back));
  EXPECT_EQ(back.Left, 101);
  EXPECT_EQ(back.Bottom, 390);
  // A window manager's maximise, laid out as a normal window just before it says so.
  constexpr CoverOutline kMaximised = {0, 0, 1280, 1024};
  NoteShownOutline({101, 50, 401, 390}, false, false);
  NoteShownOutline({101, 50, 401, 390}, false, false);  // the same outline noted again
  NoteShownOutline(kMaximised, false, false);
  NoteShownOutline(kMaximised, false, true);
  NoteShownOutline(kMaximised, false, true);
  ASSERT_TRUE(RestoredOutline(back));
  EXPECT_EQ(back.Left, 101);
  EXPECT_EQ(back.Right, 401);
  ForgetShownOutline();
  EXPECT_FALSE(RestoredOutline(back));
}

TEST(CoverOutline, AnEdgeDraggedPastTheOppositeOneLeavesThatEdgeWhereItWas) {
  constexpr CoverOutline kBefore = {300, 250, 508, 427};  // 208 by 177
  struct Case {
    const char* name;
    CoverOutline after, kept;
  } cases[] = {
      {"the left edge past the right, stopped at 9 wide from it", {507, 250, 516, 427}, {499, 250, 508, 427}},
      {"the top past the bottom, stopped at 28 high from it", {300, 426, 508, 454}, {300, 399, 508, 427}},
      {"the top-left corner past both", {507, 426, 516, 454}, {499, 399, 508, 427}},
      {"the left edge dragged in, short of the right", {400, 250, 508, 427}, {400, 250, 508, 427}},
      {"the right edge past the left, stopped at the left", {300, 250, 309, 427}, {300, 250, 309, 427}},
      {"a move to the right and down", {350, 300, 558, 477}, {350, 300, 558, 477}},
      {"the bottom edge dragged down", {300, 250, 508, 500}, {300, 250, 508, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CoverOutline k = KeptOppositeEdges(kBefore, c.after);
    EXPECT_EQ(k.Left, c.kept.Left);
    EXPECT_EQ(k.Top, c.kept.Top);
    EXPECT_EQ(k.Right, c.kept.Right);
    EXPECT_EQ(k.Bottom, c.kept.Bottom);
  }
}

}  // namespace
