// Which changes of the cover's place the settings file records: the user's and another program's
// always; the system's around a display change, before or after the message, never; the cover's
// own showing of a place where it can be seen, never, until the user moves or sizes it.
#include <gtest/gtest.h>

#include "place/place_record.h"
#include "settings/settings.h"

namespace {

constexpr CoverOutline kSaved = {-1000, 200, -702, 517};  // framed, on the secondary monitor
constexpr int32_t kFrameW = 8, kFrameH = 27;

CoverOutline At(int32_t x, int32_t y, const CoverOutline& like = kSaved) {
  return {x, y, x + (like.Right - like.Left), y + (like.Bottom - like.Top)};
}

// The main loop's records of what the window shows, as the handlers make them.
void RecordAsTheLoopDoes(const CoverOutline& shown) {
  if (PlaceIsToBeRecorded()) {
    Settings.PosWindowX = static_cast<int16_t>(shown.Left);
    Settings.PosWindowY = static_cast<int16_t>(shown.Top);
  }
  if (SizeIsToBeRecorded()) {
    Settings.TailleWindowX = static_cast<int16_t>(shown.Right - shown.Left - kFrameW);
    Settings.TailleWindowY = static_cast<int16_t>(shown.Bottom - shown.Top - kFrameH);
  }
}

void StartAt(const CoverOutline& shown, bool place_is_the_files = true, bool size_is_the_files = true) {
  SetDefaultSettings();
  Settings.PosWindowX = static_cast<int16_t>(kSaved.Left);
  Settings.PosWindowY = static_cast<int16_t>(kSaved.Top);
  StartPlaceRecord(shown, place_is_the_files, size_is_the_files);
}

void ExpectRecordedAt(int32_t x, int32_t y) {
  EXPECT_EQ(Settings.PosWindowX, x);
  EXPECT_EQ(Settings.PosWindowY, y);
}

TEST(CoverPlaceRecord, TheSystemsMoveAroundADisplayChangeIsNotRecordedInEitherOrder) {
  const uint64_t t = 100000;
  struct Case {
    const char* name;
    bool message_first;
    uint64_t gap_ms;
    bool systems;
  } cases[] = {
      {"message, then the move", true, 3, true},
      {"the move, then the message", false, 3, true},
      {"message, then the move at the end of the window", true, kDisplayChangeMs, true},
      {"the move, then the message at the end of the window", false, kDisplayChangeMs, true},
      {"message, then a move past the window", true, kDisplayChangeMs + 1, false},
      {"a move, then a message past the window", false, kDisplayChangeMs + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAt(kSaved);
    const CoverOutline moved = At(100, 200);
    if (c.message_first) {
      NoteDisplayChange(t);
      EXPECT_EQ(NotePlaceChange(moved, PlaceChangeBy::Other, t + c.gap_ms), c.systems);
      RecordAsTheLoopDoes(moved);
    } else {
      EXPECT_FALSE(NotePlaceChange(moved, PlaceChangeBy::Other, t));
      RecordAsTheLoopDoes(moved);
      NoteDisplayChange(t + c.gap_ms);
    }
    CoverOutline back = {};
    if (c.systems) {
      ExpectRecordedAt(kSaved.Left, kSaved.Top);
      EXPECT_FALSE(PlaceIsToBeRecorded());
      ASSERT_TRUE(PlaceToGoBackTo(moved, kFrameW, kFrameH, back));
      EXPECT_EQ(back.Left, kSaved.Left);
      EXPECT_EQ(back.Top, kSaved.Top);
      EXPECT_EQ(back.Right, kSaved.Right);
      // Back at the recorded place, it is recorded again.
      EXPECT_FALSE(NotePlaceChange(back, PlaceChangeBy::Cover, t + c.gap_ms + 5));
      NoteWentBack(true);
      EXPECT_TRUE(PlaceIsToBeRecorded());
    } else {
      ExpectRecordedAt(100, 200);
      EXPECT_TRUE(PlaceIsToBeRecorded());
      EXPECT_FALSE(PlaceToGoBackTo(moved, kFrameW, kFrameH, back));
    }
  }
}

TEST(CoverPlaceRecord, TheUsersOwnMovesAreRecordedRightAfterADisplayChangeToo) {
  StartAt(kSaved);
  NoteDisplayChange(5000);
  const CoverOutline dragged = At(-900, 300);
  EXPECT_FALSE(NotePlaceChange(dragged, PlaceChangeBy::User, 5010));
  RecordAsTheLoopDoes(dragged);
  ExpectRecordedAt(-900, 300);
  // A user's move just before a display change is not taken back either.
  StartAt(kSaved);
  EXPECT_FALSE(NotePlaceChange(dragged, PlaceChangeBy::User, 5000));
  RecordAsTheLoopDoes(dragged);
  NoteDisplayChange(5010);
  ExpectRecordedAt(-900, 300);
  CoverOutline back;
  EXPECT_FALSE(PlaceToGoBackTo(dragged, kFrameW, kFrameH, back));
}

TEST(CoverPlaceRecord, ThePlaceAndSizeShownForThisRunAreRecordedOnlyOnceTheUserChangesThem) {
  // Shown on the nearest monitor, at the default size, the file keeping its numbers.
  const CoverOutline shown = At(-1280, 200, {0, 0, 298, 317});
  StartAt(shown, false, false);
  Settings.TailleWindowX = -25536;
  EXPECT_FALSE(PlaceIsToBeRecorded());
  EXPECT_FALSE(SizeIsToBeRecorded());
  EXPECT_TRUE(SizeIsShownForThisRun());
  // The frame step, and the restack at each show and its follow-up (cover_restack.h), change neither
  // the place nor the outline's size: none is a move, whoever the window side takes them for.
  for (uint64_t at : {1000, 1050, 1250}) EXPECT_FALSE(NotePlaceChange(shown, PlaceChangeBy::Other, at));
  EXPECT_FALSE(PlaceIsToBeRecorded());
  EXPECT_FALSE(SizeIsToBeRecorded());
  // A move by the user records the place, and the size stays the file's.
  EXPECT_FALSE(NotePlaceChange(At(-1270, 200, shown), PlaceChangeBy::User, 2000));
  EXPECT_TRUE(PlaceIsToBeRecorded());
  EXPECT_FALSE(SizeIsToBeRecorded());
  // A size by the user records the size too.
  EXPECT_FALSE(NotePlaceChange({-1270, 200, -1000, 517}, PlaceChangeBy::User, 3000));
  EXPECT_TRUE(SizeIsToBeRecorded());
  EXPECT_FALSE(SizeIsShownForThisRun());
}

TEST(CoverPlaceRecord, APlaceShownElsewhereGoesBackWhenADisplayChangeShowsItsMonitorAgain) {
  const CoverOutline shown = At(-1280, 200);
  StartAt(shown, false, true);
  Settings.PosWindowX = -3000;
  NoteDisplayChange(9000);
  CoverOutline back;
  ASSERT_TRUE(PlaceToGoBackTo(shown, kFrameW, kFrameH, back));
  EXPECT_EQ(back.Left, -3000);
  EXPECT_EQ(back.Right - back.Left, shown.Right - shown.Left);
  // Still on no monitor: shown on the nearest again, and still not recorded.
  NoteWentBack(false);
  EXPECT_FALSE(PlaceIsToBeRecorded());
  // On a monitor again: the file's place is the cover's.
  NoteWentBack(true);
  EXPECT_TRUE(PlaceIsToBeRecorded());
}

TEST(CoverPlaceRecord, ASizeTheSystemMadeGoesBackToTheRecordedSize) {
  StartAt(kSaved);
  Settings.TailleWindowX = 290;
  Settings.TailleWindowY = 290;
  NoteDisplayChange(7000);
  const CoverOutline squeezed = {-1000, 200, -800, 400};
  EXPECT_TRUE(NotePlaceChange(squeezed, PlaceChangeBy::Other, 7100));
  EXPECT_TRUE(PlaceIsToBeRecorded());
  EXPECT_FALSE(SizeIsToBeRecorded());
  CoverOutline back;
  ASSERT_TRUE(PlaceToGoBackTo(squeezed, kFrameW, kFrameH, back));
  EXPECT_EQ(back.Left, -1000);
  EXPECT_EQ(back.Right - back.Left, 290 + kFrameW);
  EXPECT_EQ(back.Bottom - back.Top, 290 + kFrameH);
}

}  // namespace
