// When a move just after a show, or a size by the keys, is a window manager's pull to put back: a
// cover partly off its monitor, pulled onto it within the watch's time, goes back once; every other
// move is kept.
#include <gtest/gtest.h>

#include "place/place_keeper.h"

namespace {

constexpr CoverOutline kMonitor = {0, 0, 1280, 1024};
constexpr CoverOutline kLeftOff = {-80, 200, 218, 517};      // framed, 298 by 317, 80 px off the left
constexpr CoverOutline kPastCorner = {1100, 850, 1398, 1167};  // past the right and bottom edges

CoverOutline Moved(const CoverOutline& r, int32_t x, int32_t y) {
  return {x, y, x + (r.Right - r.Left), y + (r.Bottom - r.Top)};
}

TEST(CoverPlaceKeeper, OnlyAPullOntoTheMonitorSoonAfterTheShowIsPutBackAndOnlyOnce) {
  struct Case {
    const char* name;
    CoverOutline asked, now;
    uint64_t after_ms;
    bool put_back;
  } cases[] = {
      {"pulled in from the left", kLeftOff, Moved(kLeftOff, 0, 200), 110, true},
      {"pulled in from the corner", kPastCorner, Moved(kPastCorner, 982, 707), 570, true},
      {"pulled in and shrunk", kLeftOff, {0, 200, 200, 400}, 110, true},
      {"pulled in at the end of the watch", kLeftOff, Moved(kLeftOff, 0, 200), kPlaceWatchMs, true},
      {"pulled in after the watch", kLeftOff, Moved(kLeftOff, 0, 200), kPlaceWatchMs + 1, false},
      {"moved farther off", kLeftOff, Moved(kLeftOff, -120, 200), 110, false},
      {"moved along the edge, as far off", kLeftOff, Moved(kLeftOff, -80, 300), 110, false},
      {"shown wholly on the monitor, then moved", {300, 200, 598, 517}, Moved(kLeftOff, 100, 120), 110, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchShownPlace(c.asked, kMonitor, 5000);
    // The show's own messages leave the window where it was asked to be.
    CoverOutline back = {};
    EXPECT_FALSE(PlaceToPutBack(c.asked, 5000 + 5, back));
    EXPECT_EQ(PlaceToPutBack(c.now, 5000 + c.after_ms, back), c.put_back);
    if (c.put_back) {
      EXPECT_EQ(back.Left, c.asked.Left);
      EXPECT_EQ(back.Top, c.asked.Top);
      EXPECT_EQ(back.Right, c.asked.Right);
      EXPECT_EQ(back.Bottom, c.asked.Bottom);
    }
    // Whatever the answer, the watch is over: a second pull stays where it is.
    EXPECT_FALSE(WatchingPlace());
    EXPECT_FALSE(PlaceToPutBack(c.now, 5000 + c.after_ms + 1, back));
  }
}

TEST(CoverPlaceKeeper, TheUserTakingTheCoverEndsTheWatchAndANewShowStartsAnother) {
  CoverOutline back = {};
  WatchShownPlace(kLeftOff, kMonitor, 100);
  StopWatchingPlace();
  EXPECT_FALSE(PlaceToPutBack(Moved(kLeftOff, 0, 200), 150, back));

  // The frame step shows the cover again: its own watch, timed from that show.
  WatchShownPlace(kLeftOff, kMonitor, 100);
  WatchShownPlace(kLeftOff, kMonitor, 100 + kPlaceWatchMs);
  EXPECT_TRUE(PlaceToPutBack(Moved(kLeftOff, 0, 200), 100 + kPlaceWatchMs + 100, back));

  // A show wholly on the monitor ends a watch still running.
  WatchShownPlace(kLeftOff, kMonitor, 100);
  WatchShownPlace({10, 10, 308, 327}, kMonitor, 120);
  EXPECT_FALSE(WatchingPlace());
}

TEST(CoverPlaceKeeper, ArrowNudgesDuringTheWatchMoveThePlaceAPullIsPutBackTo) {
  CoverOutline back = {};
  const CoverNudge left = {-1, 0, 0, 0}, wider = {0, 0, 10, 0};
  const CoverOutline nudged = {kLeftOff.Left - 1, kLeftOff.Top, kLeftOff.Right - 1 + 10, kLeftOff.Bottom};
  // The nudges' own moves are not pulls.
  WatchShownPlace(kLeftOff, kMonitor, 100);
  NudgeWatchedPlace(left);
  EXPECT_FALSE(PlaceToPutBack(Nudged(kLeftOff, left), 110, back));
  NudgeWatchedPlace(wider);
  EXPECT_FALSE(PlaceToPutBack(nudged, 120, back));
  EXPECT_TRUE(WatchingPlace());
  // A pull then, or a nudge made from the pulled place, goes back to the asked place nudged.
  for (const CoverOutline& pulled : {Moved(nudged, 0, 200), Moved(nudged, -1, 200)}) {
    WatchShownPlace(kLeftOff, kMonitor, 100);
    NudgeWatchedPlace(left);
    NudgeWatchedPlace(wider);
    ASSERT_TRUE(PlaceToPutBack(pulled, 200, back));
    EXPECT_EQ(back.Left, nudged.Left);
    EXPECT_EQ(back.Top, nudged.Top);
    EXPECT_EQ(back.Right, nudged.Right);
    EXPECT_EQ(back.Bottom, nudged.Bottom);
  }
  // After the watch a nudge changes nothing.
  NudgeWatchedPlace(left);
  EXPECT_FALSE(WatchingPlace());
}

// A size by the keys is watched as a show is: the outline from before it, which xfwm4 may report
// after it, neither ends the watch nor is put back, and the pull that follows goes back to the
// sized outline. A size wholly on the monitor is not watched.
TEST(CoverPlaceKeeper, ASizeIsWatchedPastTheOutlineFromBeforeIt) {
  CoverOutline back = {};
  const CoverOutline sized = {kLeftOff.Left, kLeftOff.Top, kLeftOff.Right + 1, kLeftOff.Bottom};
  WatchSizedPlace(kLeftOff, sized, kMonitor, 100);
  EXPECT_FALSE(PlaceToPutBack(sized, 101, back));
  EXPECT_FALSE(PlaceToPutBack(kLeftOff, 103, back));
  EXPECT_TRUE(WatchingPlace());
  ASSERT_TRUE(PlaceToPutBack(Moved(sized, 0, 200), 105, back));
  EXPECT_EQ(back.Left, sized.Left);
  EXPECT_EQ(back.Right, sized.Right);
  EXPECT_FALSE(WatchingPlace());

  WatchSizedPlace({10, 10, 308, 327}, {10, 10, 309, 327}, kMonitor, 100);
  EXPECT_FALSE(WatchingPlace());
}

}  // namespace

TEST(PlaceAfterMaximise, OnlyALeaveOfMaximisedElsewhereThanBeforeOutsideADragGoesBack) {
  const CoverOutline restored = {303, 42, 563, 302};
  const CoverOutline corner = {-4, -4, 256, 256};  // Wine's take-back: the maximised corner, the old size
  struct Case {
    const char* name;
    MaximiseChange change;
    CoverOutline now;
    bool back;
  } cases[] = {
      {"taken back at the maximised corner", {true, false, false, false}, corner, true},
      {"restored where it stood", {true, false, false, false}, restored, false},
      {"still maximised", {true, true, false, false}, {-4, -4, 1284, 1028}, false},
      {"minimised from maximised", {true, false, true, false}, {-32000, -32000, -31840, -31972}, false},
      {"dragged out of maximised by its title bar", {true, false, false, true}, corner, false},
      {"a normal window moved", {false, false, false, false}, corner, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoverOutline back = {};
    EXPECT_EQ(PlaceAfterMaximise(c.change, c.now, restored, back), c.back);
    if (c.back) {
      EXPECT_EQ(back.Left, restored.Left);
      EXPECT_EQ(back.Top, restored.Top);
      EXPECT_EQ(back.Right, restored.Right);
      EXPECT_EQ(back.Bottom, restored.Bottom);
    }
  }
}
