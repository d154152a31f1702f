// Keeping the cover where it was asked to stand. A window manager pulls a window that is partly off
// its monitor onto it when the window is mapped (at start-up's show; the frame step keeps it shown),
// and xfwm4 also when the program sizes it (the arrow keys), while it leaves a move the program makes
// alone. So, for a short while after each show or size, a move the window manager
// makes on its own is answered once by putting the cover back.
// A cover that comes back from maximised is kept where it stood before the maximise (see
// PlaceAfterMaximise).
// Portable: the window layer (place_keeper_win32.cpp) decodes the messages and reads the clock.
#pragma once

#include <cstdint>

#include "place/nudge.h"
#include "place/outline.h"

// How long after a show a move still counts as the window manager's answer to it. Measured under
// openbox and xfwm4 (Xvfb, Wine 8, the cover's thread reading the display every millisecond): the
// move comes 0.11 to 0.13 s after the show on a quiet machine, and up to 0.39 s (openbox) and
// 0.57 s (xfwm4) with stress-ng on every core and four Wine suites beside it. The main loop reads
// the display once a pass, so the move reaches the cover at the first pass after that, which at
// start-up is the first pass that finds no event queued (0.10 to 0.17 s after the show). Three and
// a half times the slowest answer.
inline constexpr uint64_t kPlaceWatchMs = 2000;

// The cover has just been shown where it was asked to stand (asked), on this monitor, at now_ms.
// Only a place partly off the monitor is watched: a window manager leaves any other alone.
void WatchShownPlace(const CoverOutline& asked, const CoverOutline& monitor, uint64_t now_ms);
// The keys have just sized the cover from before to asked: watched as a show is, and a report of
// the outline from before (the window system's answer to an earlier request, read after the size)
// is not taken for a move.
void WatchSizedPlace(const CoverOutline& before, const CoverOutline& asked, const CoverOutline& monitor,
                     uint64_t now_ms);
// The user moves or sizes the cover (a drag, the system menu), or it is minimised or maximised: what
// happens to its place from now on is theirs.
void StopWatchingPlace();
// The user nudges the cover with the arrow keys while the watch runs: the place to keep moves with
// the nudge, so a pull that comes before or after it is put back to the asked place nudged, and the
// nudge's own move is not taken for a pull.
void NudgeWatchedPlace(const CoverNudge& nudge);
// An outline moved and sized by a nudge as the keys apply it.
CoverOutline Nudged(const CoverOutline& outline, const CoverNudge& nudge);
bool WatchingPlace();
// The window now stands at now, moved by nothing the cover itself did. True, with the outline to go
// back to, when this is a window manager's pull: within the watch's time, away from the asked place,
// and less of the window off the monitor than before. Any move ends the watch, so the cover is put
// back at most once, and another program's move elsewhere is kept.
bool PlaceToPutBack(const CoverOutline& now, uint64_t now_ms, CoverOutline& back);

// What a change of the window's state tells of a maximise, for PlaceAfterMaximise.
struct MaximiseChange {
  bool WasMaximised;  // at the change before, minimised ones passed over
  bool Maximised, Minimised;
  bool UsersLoop;     // within the system's move or size loop: the user's drag
};
// Windows and window managers put a window that comes back from maximised where it stood before
// (its restored outline). Wine's own window handling in its managed mode, with no window manager to
// grant the maximise, lays the cover at the maximised outline and, half a second later, takes the
// maximise back at that outline's corner with the cover's old size (seen: a cover at 303,42 ended
// at -4,-4), a place that is nobody's choice and would be saved. True, with the outline to go back
// to, when the window has just left maximised, outside the user's drag (Windows restores a
// maximised window dragged by its title bar under the pointer), for a normal window standing
// elsewhere than restored.
bool PlaceAfterMaximise(const MaximiseChange& change, const CoverOutline& now, const CoverOutline& restored,
                        CoverOutline& back);
