// Where a cover can be seen with two monitors as a home cockpit has them: a secondary of 1280x1024
// left of the primary of 1600x1200, with a gap under the secondary.
#include <gtest/gtest.h>

#include "place/on_monitor.h"
#include "place/place_keeper.h"

namespace {

constexpr MonitorArea kMonitors[] = {
    {{0, 0, 1600, 1200}, {0, 0, 1600, 1200}},       // primary
    {{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}},     // secondary, left of it
};
constexpr size_t kCount = 2;

// A framed 290 by 290 cover here: 298 by 317.
CoverOutline Framed(int32_t x, int32_t y) { return {x, y, x + 298, y + 317}; }

TEST(CoverOnMonitor, AnOutlineMeetsAMonitorWhenItSharesAPixelWithAWorkArea) {
  struct Case {
    const char* name;
    CoverOutline outline;
    bool meets;
  } cases[] = {
      {"on the secondary", Framed(-1000, 200), true},
      {"across both", Framed(-150, 100), true},
      {"one pixel on the secondary's bottom-right corner", Framed(-1, 1023), true},
      {"just past the secondary's bottom, in the gap", {-400, 1024, -102, 1341}, false},
      {"in the gap under the secondary", Framed(-400, 1050), false},
      {"left of every monitor (one unplugged since)", Framed(-3000, 200), false},
      {"below the primary", Framed(100, 1500), false},
      {"an outline of nothing on the secondary's corner", {-1280, 0, -1280, 0}, true},
      {"an outline of nothing just left of it", {-1281, 0, -1281, 0}, false},
      {"a negative outline (a tiny framed cover's numbers) on the primary", {10, 10, 2, -24}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MeetsAMonitor(c.outline, kMonitors, kCount), c.meets);
  }
  EXPECT_FALSE(MeetsAMonitor(Framed(0, 0), kMonitors, 0));
}

TEST(CoverOnMonitor, AnOutlineOnNoMonitorIsBroughtWhollyIntoTheNearestWorkAreaWithItsSize) {
  // A taskbar at the bottom of the primary.
  constexpr MonitorArea with_taskbar[] = {{{0, 0, 1600, 1200}, {0, 0, 1600, 1160}},
                                          {{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}}};
  struct Case {
    const char* name;
    CoverOutline outline, shown;
  } cases[] = {
      {"left of every monitor: onto the secondary's left edge", Framed(-3000, 200), Framed(-1280, 200)},
      {"below the primary: onto its work area's bottom", Framed(100, 1500), Framed(100, 1160 - 317)},
      {"in the gap: the secondary is nearer", Framed(-400, 1050), Framed(-400, 1024 - 317)},
      {"in the gap near the primary: the primary is nearer", Framed(-250, 1100), Framed(0, 1160 - 317)},
      {"far past the primary's corner", Framed(30000, 30000), Framed(1600 - 298, 1160 - 317)},
      {"larger than the work area: at its top-left corner", {5000, -9000, 7000, -7000}, {0, 0, 2000, 2000}},
      {"an outline of nothing keeps its size", {-2000, 50, -2000, 50}, {-1280, 50, -1280, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CoverOutline r = OnNearestMonitor(c.outline, with_taskbar, kCount);
    EXPECT_EQ(r.Left, c.shown.Left);
    EXPECT_EQ(r.Top, c.shown.Top);
    EXPECT_EQ(r.Right, c.shown.Right);
    EXPECT_EQ(r.Bottom, c.shown.Bottom);
  }
}

TEST(CoverOnMonitor, OnlySizesMoreNegativeThanTheFrameAreSizesNoCoverSaves) {
  // The frame here adds 8 by 34; a cover saves no less than -8 by -34.
  EXPECT_FALSE(IsSizeNoCoverSaves(290, 8));
  EXPECT_FALSE(IsSizeNoCoverSaves(0, 8));
  EXPECT_FALSE(IsSizeNoCoverSaves(-7, 8));    // a borderless single pixel
  EXPECT_FALSE(IsSizeNoCoverSaves(-34, 34));  // a framed cover squeezed to its frame
  EXPECT_TRUE(IsSizeNoCoverSaves(-35, 34));
  EXPECT_TRUE(IsSizeNoCoverSaves(-25536, 8));  // 40000 in the file
  EXPECT_TRUE(IsSizeNoCoverSaves(-31072, 34));  // 100000 in the file
}

TEST(CoverOnMonitor, AnOutlineOfNothingIsShownOnePixelWide) {
  // The frame here adds 8 by 27.
  struct Case {
    int32_t saved, frame, shown;
  } cases[] = {
      {-8, 8, -7},    // the frame's width, negated: an outline of nothing, shown 1 pixel wide
      {-27, 27, -26},
      {-7, 8, -7},    // a borderless single pixel, as saved
      {0, 8, 0},      // an empty value: a client of nothing, the frame's outline
      {290, 8, 290},
      {-9, 8, -9},    // a size no cover saves: IsSizeNoCoverSaves' (shown at the default size)
  };
  for (const Case& c : cases) EXPECT_EQ(ShownSize(c.saved, c.frame), c.shown) << c.saved << " with a frame of " << c.frame;
}

// The place keeper is given the monitor the cover is on: on the secondary, a cover partly off its
// left edge is put back at its negative place, and one wholly on it is left alone.
TEST(CoverOnMonitor, ThePlaceKeeperUsesTheSecondaryMonitorAndKeepsNegativePlaces) {
  const CoverOutline secondary = kMonitors[1].Monitor;
  CoverOutline back = {};
  WatchShownPlace(Framed(-1300, 200), secondary, 1000);
  ASSERT_TRUE(PlaceToPutBack(Framed(-1280, 200), 1100, back));
  EXPECT_EQ(back.Left, -1300);
  EXPECT_EQ(back.Top, 200);
  WatchShownPlace(Framed(-1000, 200), secondary, 2000);
  EXPECT_FALSE(WatchingPlace());
  EXPECT_FALSE(PlaceToPutBack(Framed(0, 200), 2100, back));
}

}  // namespace
