// Keeping the cover seen above other programs' windows. Win32's z-order is not what the screen
// shows: under Wine without a window manager a window that is clicked, or that opens after the cover,
// lands above it on the X screen while Win32 still puts the cover first; under a window manager, and
// on Windows, another top-most window that is activated comes first in the top-most band. So when
// the foreground goes to another program's window over the cover (or, on Windows, such a window lies
// above it in the z-order), the cover is put back at the top of the top-most band, without taking
// activation, and once more a moment later for a window whose map comes after its activation.
// At most one restack and its follow-up per change of the foreground, so it never fights another
// top-most program in a loop.
// Portable: the window layer (cover_restack_win32.cpp) reads the foreground and the rectangles and
// makes the restack.
#pragma once

#include <cstdint>

// How long after the first restack the follow-up comes. Measured under Wine 8 on Xvfb, with the
// stand-in opening (a program reading GetForegroundWindow every millisecond, the X server's MapNotify
// read on the Linux side, 5 starts each): without a window manager the map comes just before the
// window is the foreground (1 to 9 ms); under openbox 3 to 7 ms after it, and up to 8 ms after it with
// stress-ng on every core. A pass that reads the new foreground within those few milliseconds
// restacks before the map, and the window is then mapped above the cover. The follow-up waits twenty
// times the slowest map: the gauge shows at most that long, in that case only.
inline constexpr uint64_t kRestackFollowUpMs = 200;

// What the pass is to look at, given the foreground window it read.
enum class StackLook : uint8_t {
  Nothing,        // this foreground has had its restack (or is ours and nothing lies above)
  NewForeground,  // the foreground changed: is it another program's window over the cover?
  Above,          // unchanged and not yet restacked for: does another program's window lie above?
  FollowUp,       // restack once more now
};

struct CoverRestackRecord {
  uint64_t Foreground = 0;  // the foreground window as last read, as a number (0: none)
  bool Done = false;        // this foreground has had its restack
  uint64_t FollowUpAt = 0;  // when the follow-up is due; 0: none
  uint32_t Restacks = 0;    // every restack asked for, follow-ups included
};
extern CoverRestackRecord CoverRestack;

// Once a pass, with the foreground window read at now_ms. A FollowUp is counted as asked for.
StackLook NextStackLook(uint64_t foreground, uint64_t now_ms);
// After NewForeground or Above: whether another program's window is over the cover. True when the
// cover is to restack now (counted; its follow-up is then due kRestackFollowUpMs later).
bool RestackAfterLook(bool other_window_over_cover, uint64_t now_ms);

// The window side (cover_restack_win32.cpp), once per main-loop pass: reads the foreground window,
// asks the rule above, and restacks the cover when it says so. Does nothing while no cover exists.
void KeepCoverAbove();
