// Keeping the cover seen above other programs' windows. Win32's z-order is not what the screen
// shows: under Wine without a window manager a window that is clicked, or that opens after the cover,
// lands above it on the X screen while Win32 still puts the cover first; under a window manager, and
// on Windows, another top-most window that is activated comes first in the top-most band. So the
// cover is put back at the top of the top-most band, without taking activation:
// - each time it is shown (start-up, the frame step's show, back from minimised), whatever has the
//   foreground then, and once more a moment later;
// - when the foreground goes to another program's window over the cover;
// - when Win32's order shows another program's window over the cover before it, each time it does;
// - and, since Wine's own stacking shows nothing in Win32 of a window shown, restored, moved or sized
//   over the cover without activation, by a look every kRestackLookMs while another program's visible
//   window overlaps the cover.
// Every restack but a show's (and its follow-up) waits until kRestackBudgetMs have passed since the
// last one: a program that keeps putting its windows over the cover, one or many, is answered about
// once a second and never fought in a loop. Two programs that both want to be on top is the one thing
// the cover cannot win: it comes back within a second each time, and the other comes back over it.
// What left the cover below (the display's stacking, Win32's order and the foreground read side by
// side when a screen test failed): without a window manager Wine puts an X window on top of the X
// stacking when it maps it (shown without activation, restored) or activates it (beside the cover,
// then moved over it) and Win32's order still has the top-most cover first, while the foreground
// stays on the cover or on that window; a top-most popup comes before the cover in Win32's order too,
// with no change of the foreground.
// Portable: the window layer (cover_restack_win32.cpp) reads the windows and the clock and makes the
// restack; here windows are plain numbers.
#pragma once

#include <cstdint>

// How long after a restack at a show the follow-up comes, for a window the system maps a moment after
// it is active (a restack in answer to a new foreground has none: the next look finds such a window,
// within the budget below). Measured under
// Wine 8 on Xvfb, with the stand-in opening (a program reading GetForegroundWindow every millisecond,
// the X server's MapNotify read on the Linux side, 5 starts each): without a window manager the map
// comes just before the window is the foreground (1 to 9 ms); under openbox 3 to 7 ms after it, and up
// to 8 ms after it with stress-ng on every core. A pass that reads the new foreground within those few
// milliseconds restacks before the map, and the window is then mapped above the cover. The follow-up
// waits twenty times the slowest map: the gauge shows at most that long, in that case only.
inline constexpr uint64_t kRestackFollowUpMs = 200;

// How often the cover looks for another program's window overlapping it, which Win32 does not show
// above it. The gauge stays dark within a second of such a window showing over it: this, a pass
// (50 ms) and the display's answer to the restack. A look that often, and a restack a second, cost next
// to nothing beside the twenty passes a second (scripts/bench idle, with the stand-in's window under the
// cover the whole time, as docs/contributing.md gives it).
inline constexpr uint64_t kRestackLookMs = 800;

// The least time between two answers to other programs' windows (a show's restacks come at once and
// do not count). A window that comes over the cover is answered at once when the last answer was that
// long ago, otherwise the moment it is.
inline constexpr uint64_t kRestackBudgetMs = 1000;

// What the window side read at the start of a pass.
struct StackFacts {
  uint64_t Foreground = 0;  // the foreground window (0: none)
  uint64_t Before = 0;      // the first window of another program over the cover and before it in
                            // Win32's order (0: none)
  bool Shown = false;       // the cover is visible and not minimised
  uint32_t Shows = 0;       // how many times the cover has been shown (cover_window.h)
  uint64_t NowMs = 0;
};

// What the pass is to do next.
enum class StackLook : uint8_t {
  Nothing,
  ShowRestack,  // restack now for a show or its follow-up: the cover is meant to be active then
  Restack,      // restack now in answer to another program's window (before it, or due since a look)
  Foreground,   // the foreground changed: is it another program's window over the cover?
  Overlap,      // the periodic look: does another program's visible window overlap the cover?
};

struct CoverRestackRecord {
  bool Shown = false;          // as last read
  uint32_t Shows = 0;          // as last read
  uint64_t Foreground = 0;     // as last read
  uint64_t FollowUpAt = 0;     // when the show's follow-up is due; 0: none
  uint64_t LookAt = 0;         // when the next periodic look is due
  bool Restacked = false;      // whether any answer was made yet
  uint64_t LastRestackAt = 0;  // when the last answer was (a show's restacks do not count)
  uint64_t DueAt = 0;          // when an answer that waits for the budget is made; 0: none
  uint32_t Restacks = 0;       // every restack asked for, follow-ups included
};
extern CoverRestackRecord CoverRestack;

// Once a pass. A ShowRestack or Restack is counted as asked for.
StackLook NextStackLook(const StackFacts& facts);
// After Foreground or Overlap: whether another program's window is over the cover. True when the cover
// is to restack now (counted, an answer); when the budget is not spent yet, the answer is due then.
bool RestackAfterLook(StackLook look, bool other_window_over_cover, uint64_t now_ms);

// The window side (cover_restack_win32.cpp), once per main-loop pass: reads the windows, asks the rule
// above, and restacks the cover when it says so. Does nothing while no cover exists.
void KeepCoverAbove();
// Makes the hidden window of this process that a restack puts first in the top-most band before it
// puts the cover there (cover_restack_win32.cpp), so the program has the same windows from its start
// to its end; a restack makes it itself when it is not there.
void OpenRestackAside();
