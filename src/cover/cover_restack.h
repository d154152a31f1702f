// Keeping the cover seen above other programs' windows. Win32's z-order is not always what the screen
// shows, and what can come over a top-most window depends on who stacks the screen:
// - Windows: the screen is Win32's order; only a window before the cover in it is over the cover
//   (another top-most window activated, or one that put itself first in the top-most band).
// - Wine under a window manager: the manager keeps a window kept "above" (the cover) over every normal
//   window, whatever is active, so only another program's top-most window can come over it, and the
//   manager may raise one (a click on it, a map) with no sign in Win32's order.
// - Wine's own stacking (no window manager): a window that is clicked, mapped, restored or moved
//   lands on top of the X stacking while Win32 still puts the cover first, so any other program's
//   window overlapping the cover may lie over it.
// So the cover is put back at the top of the top-most band, without taking activation:
// - each time it is shown (start-up, back from minimised), whatever has the
//   foreground then, and once more a moment later;
// - when the foreground goes to another program's window over the cover that can lie over it there;
// - when Win32's order shows another program's window over the cover before it, each time it does;
// - and, since that is not all the screen does, after a look every kRestackLookMs that finds such a
//   window overlapping the cover, when something may have brought one over it since: a window that
//   can lie over it came, went, moved, was restored or sized (the look's mark of them changed), or
//   the session had input (a click raises a window) since the cover last went on top. A cockpit at
//   rest, the simulator's window under the cover and nothing touched, restacks 0 times a minute.
// Every restack but a show's (and its follow-up) waits until kRestackBudgetMs have passed since the
// last one: a program that keeps putting its windows over the cover, one or many, is answered about
// once a second and never fought in a loop. Two programs that both want to be on top is the one thing
// the cover cannot win: it comes back within a second each time, and the other comes back over it.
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
// (50 ms) and the display's answer to the restack. The look itself is one EnumWindows; it restacks
// only when something may have come over the cover since the last one.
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

// Who stacks the screen the cover is on (above).
enum class ScreenStacking : uint8_t {
  Win32Order,     // Windows
  WindowManager,  // Wine in its managed mode: a window manager keeps the layers
  WineOwn,        // Wine's own stacking (its X11 driver's Managed off)
};

// Another program's visible window that overlaps the cover, as the window side reads it.
struct OtherWindow {
  bool TopMost = false;      // WS_EX_TOPMOST
  bool BeforeCover = false;  // before the cover in Win32's order
};
// Whether that window can lie over the cover on the screen (above).
bool MayLieOverCover(ScreenStacking stacking, const OtherWindow& window);

// What the periodic look found among the windows that may lie over the cover.
struct LookFound {
  bool Over = false;        // one of them overlaps the cover
  bool Before = false;      // one of them lies before the cover in Win32's order: over it for sure
  uint64_t Mark = 0;        // which they are and where, mixed into a number: changes when one comes,
                            // goes, moves or is sized
  uint64_t LastInputMs = 0; // when the session last had input (keys, a click), on the pass's clock
};

// How a restack puts the cover first (the window side's comments say what each does where).
enum class RestackWay : uint8_t {
  StepAside,  // a hidden top-most window of this process first, then the cover before it
  OutAndIn,   // out of the top-most band and back in
};
// under_wine: the process runs under Wine. answer: a restack in answer to another program's window
// (not a show's). foreground_other: the foreground is another program's window; foreground_top_most,
// foreground_overlaps: that window is top-most, overlaps the cover.
RestackWay ChooseRestackWay(bool under_wine, bool answer, bool foreground_other, bool foreground_top_most,
                            bool foreground_overlaps);

// What the pass is to do next.
enum class StackLook : uint8_t {
  Nothing,
  ShowRestack,  // restack now for a show or its follow-up: the cover is meant to be active then
  Restack,      // restack now in answer to another program's window (before it, or due since a look)
  Foreground,   // the foreground changed: is it another program's window over the cover?
  Overlap,      // the periodic look: does a window that may lie over the cover overlap it?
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
  uint64_t OnTopAt = 0;        // when the cover last went on top (any restack)
  bool Looked = false;         // whether a periodic look was made yet
  uint64_t LookMark = 0;       // the last look's LookFound::Mark
};
extern CoverRestackRecord CoverRestack;

// Once a pass. A ShowRestack or Restack is counted as asked for.
StackLook NextStackLook(const StackFacts& facts);
// After Foreground: whether the new foreground is another program's window over the cover that may lie
// over it (MayLieOverCover). After Overlap: what the look found. True when the cover is to restack now
// (counted, an answer); when the budget is not spent yet, the answer is due then.
bool RestackAfterForeground(bool may_lie_over_cover, uint64_t now_ms);
bool RestackAfterOverlap(const LookFound& found, uint64_t now_ms);

// The window side (cover_restack_win32.cpp), once per main-loop pass: reads the windows, asks the rule
// above, and restacks the cover when it says so. Does nothing while no cover exists.
void KeepCoverAbove();
// Makes the hidden window of this process that a restack puts first in the top-most band before it
// puts the cover there (cover_restack_win32.cpp), so the program has the same windows from its start
// to its end; a restack makes it itself when it is not there.
void OpenRestackAside();
