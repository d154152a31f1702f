// Which changes of the cover's place and size the settings file records. Every move and size is
// recorded (the user's drags and keys, another program's), except two kinds that are not the user's:
// - the cover's own, when it is shown where it can be seen for this run (a saved place on no monitor,
//   a size no cover saves): the file keeps the saved numbers until the user moves or sizes it;
// - the system's around a display change: Windows moves windows off a monitor that goes away or
//   changes mode and sends WM_DISPLAYCHANGE, and a monitor that is off for a moment (switched on
//   after the simulator, asleep) must not cost the gauge its place. A change that is not the user's
//   within kDisplayChangeMs of the message, before or after it, is such a move: one recorded just
//   before it is taken back.
// Portable: the window layer (on_monitor_win32.cpp) tells who made each change and reads the
// clock; the recorded numbers are Settings' own.
#pragma once

#include <cstdint>

#include "place/outline.h"

// Windows documents WM_DISPLAYCHANGE as sent to every top-level window once the display's resolution
// has changed, and documents no order or time for the moves it makes of windows left off a monitor
// that went away: they come with the same change, before or after the message. Under Wine 8 a display
// change moves no window at all (measured: a mode change sends the message, the window stays where it
// was), so the tests make the move from another program: the cover, which reads its messages once a
// pass (every 50 ms), gets the message and the move 42 to 55 ms apart, on a quiet machine and with
// stress-ng on every core alike. Two seconds is forty times that, and short beside anything a user
// does right after a display change.
inline constexpr uint64_t kDisplayChangeMs = 2000;

// Who changed the window's outline.
enum class PlaceChangeBy {
  User,   // a drag or a size in the system's loop, an arrow key
  Cover,  // the cover itself, showing its place or one where it can be seen
  Other,  // anything else: another program, the system, a window manager
};

// At start, before the window is created: the outline it is shown at, and whether its place and its
// size are the file's (false: shown elsewhere for this run, the file keeping the saved numbers).
void StartPlaceRecord(const CoverOutline& shown, bool place_is_the_files, bool size_is_the_files);

// The window now stands at outline, changed by who at now_ms (a minimised window's icon place is not
// passed). True when it should go back to its recorded place (see PlaceToGoBackTo): a change that is
// the system's answer to a display change.
bool NotePlaceChange(const CoverOutline& outline, PlaceChangeBy who, uint64_t now_ms);

// WM_DISPLAYCHANGE reached the cover at now_ms. Takes back what a change that was not the user's,
// recorded within kDisplayChangeMs before, put into Settings. The cover then goes back to its
// recorded place (PlaceToGoBackTo).
void NoteDisplayChange(uint64_t now_ms);

// Whether Settings should take the window's place, and its size, as they stand now.
bool PlaceIsToBeRecorded();
bool SizeIsToBeRecorded();
// Whether the place is shown for this run only, on a monitor, the file keeping its own.
bool PlaceIsShownForThisRun();
// Whether the size is shown for this run only: Settings then still holds the file's own numbers,
// which the exit path saves as they are (a borderless size needs no correction for its frame).
bool SizeIsShownForThisRun();

// The outline the cover goes back to after a display change, or false when it stands where it
// belongs: the recorded place, with the size it is shown at, or with the recorded size when the
// system changed that (frame: what the frame of the window's present style adds to a client, so the
// recorded size gives an outline). Only a place or size that is not the file's goes back, so a move
// whose record is still on its way is never undone.
bool PlaceToGoBackTo(const CoverOutline& now, int32_t frame_width, int32_t frame_height, CoverOutline& back);

// The cover is shown at the place it goes back to, which lies on a monitor (on_a_monitor: it is the
// file's place again) or, on no monitor, at one brought onto the nearest (shown there for this run).
void NoteWentBack(bool on_a_monitor);
