#include "place/place_record.h"

#include "settings/settings.h"

namespace {

// What Settings held before changes that were not the user's, recorded together (each within
// kDisplayChangeMs of the one before), so a display change that follows them can take them back.
struct TakeBack {
  bool Pending = false;
  uint64_t LastAt = 0;
  int16_t PosX = 0, PosY = 0, SizeX = 0, SizeY = 0;
  bool Moved = false, Sized = false;
  bool PlaceStoodIn = false, SizeStoodIn = false, SystemMoved = false, SystemSized = false;
};

struct PlaceRecord {
  // Shown elsewhere than the file says for this run; the file keeps its numbers.
  bool PlaceStandsIn = false;
  bool SizeStandsIn = false;
  int32_t StandInWidth = 0, StandInHeight = 0;
  // Where the window stands, or its size, is the system's doing around a display change.
  bool SystemMoved = false;
  bool SystemSized = false;
  CoverOutline Last = {};
  bool DisplayChanged = false;
  uint64_t DisplayChangedAt = 0;
  TakeBack Back;
};
PlaceRecord gRecord;

int32_t WidthOf(const CoverOutline& r) { return r.Right - r.Left; }
int32_t HeightOf(const CoverOutline& r) { return r.Bottom - r.Top; }

bool NearTheDisplayChange(uint64_t now_ms) {
  return gRecord.DisplayChanged && now_ms - gRecord.DisplayChangedAt <= kDisplayChangeMs;
}

void KeepForTakingBack(bool moved, bool sized, uint64_t now_ms) {
  TakeBack& b = gRecord.Back;
  if (!b.Pending || now_ms - b.LastAt > kDisplayChangeMs) {
    b = TakeBack();
    b.Pending = true;
    b.PosX = Settings.PosWindowX;
    b.PosY = Settings.PosWindowY;
    b.SizeX = Settings.TailleWindowX;
    b.SizeY = Settings.TailleWindowY;
    b.PlaceStoodIn = gRecord.PlaceStandsIn;
    b.SizeStoodIn = gRecord.SizeStandsIn;
    b.SystemMoved = gRecord.SystemMoved;
    b.SystemSized = gRecord.SystemSized;
  }
  b.LastAt = now_ms;
  b.Moved = b.Moved || moved;
  b.Sized = b.Sized || sized;
}

// A change that is recorded: what it changed is the window's own from now on.
void Recorded(bool moved, bool sized) {
  gRecord.PlaceStandsIn = false;
  if (moved) gRecord.SystemMoved = false;
  if (sized) {
    gRecord.SizeStandsIn = false;
    gRecord.SystemSized = false;
  }
}

}  // namespace

void StartPlaceRecord(const CoverOutline& shown, bool place_is_the_files, bool size_is_the_files) {
  gRecord = PlaceRecord();
  gRecord.Last = shown;
  gRecord.PlaceStandsIn = !place_is_the_files;
  gRecord.SizeStandsIn = !size_is_the_files;
  gRecord.StandInWidth = WidthOf(shown);
  gRecord.StandInHeight = HeightOf(shown);
}

bool NotePlaceChange(const CoverOutline& outline, PlaceChangeBy who, uint64_t now_ms) {
  const bool moved = outline.Left != gRecord.Last.Left || outline.Top != gRecord.Last.Top;
  const bool sized = WidthOf(outline) != WidthOf(gRecord.Last) || HeightOf(outline) != HeightOf(gRecord.Last);
  gRecord.Last = outline;
  if (!moved && !sized) return false;
  switch (who) {
    case PlaceChangeBy::User:
      // Theirs, display change or not, and nothing before it is taken back any more.
      gRecord.Back.Pending = false;
      Recorded(moved, sized);
      return false;
    case PlaceChangeBy::Cover:
      // What it showed is told by StartPlaceRecord or NoteWentBack.
      return false;
    case PlaceChangeBy::Other:
      break;
  }
  if (NearTheDisplayChange(now_ms)) {
    if (moved) gRecord.SystemMoved = true;
    if (sized) gRecord.SystemSized = true;
    return true;
  }
  KeepForTakingBack(moved, sized, now_ms);
  Recorded(moved, sized);
  return false;
}

void NoteDisplayChange(uint64_t now_ms) {
  gRecord.DisplayChanged = true;
  gRecord.DisplayChangedAt = now_ms;
  TakeBack& b = gRecord.Back;
  if (b.Pending && now_ms - b.LastAt <= kDisplayChangeMs) {
    Settings.PosWindowX = b.PosX;
    Settings.PosWindowY = b.PosY;
    Settings.TailleWindowX = b.SizeX;
    Settings.TailleWindowY = b.SizeY;
    gRecord.PlaceStandsIn = b.PlaceStoodIn;
    gRecord.SizeStandsIn = b.SizeStoodIn;
    gRecord.SystemMoved = b.SystemMoved || b.Moved;
    gRecord.SystemSized = b.SystemSized || b.Sized;
  }
  b.Pending = false;
}

bool PlaceIsToBeRecorded() { return !gRecord.PlaceStandsIn && !gRecord.SystemMoved; }

bool SizeIsToBeRecorded() { return !gRecord.SizeStandsIn && !gRecord.SystemSized; }

bool PlaceIsShownForThisRun() { return gRecord.PlaceStandsIn; }

bool SizeIsShownForThisRun() { return gRecord.SizeStandsIn; }

bool PlaceToGoBackTo(const CoverOutline& now, int32_t frame_width, int32_t frame_height, CoverOutline& back) {
  if (!gRecord.PlaceStandsIn && !gRecord.SystemMoved && !gRecord.SystemSized) return false;
  int32_t width = WidthOf(now), height = HeightOf(now);
  if (gRecord.SystemSized) {
    width = gRecord.SizeStandsIn ? gRecord.StandInWidth : Settings.TailleWindowX + frame_width;
    height = gRecord.SizeStandsIn ? gRecord.StandInHeight : Settings.TailleWindowY + frame_height;
  }
  back = {Settings.PosWindowX, Settings.PosWindowY, Settings.PosWindowX + width, Settings.PosWindowY + height};
  return true;
}

void NoteWentBack(bool on_a_monitor) {
  gRecord.PlaceStandsIn = !on_a_monitor;
  gRecord.SystemMoved = false;
  gRecord.SystemSized = false;
}
