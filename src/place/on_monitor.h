// Where a cover can be seen. Home cockpits often have several monitors, of other sizes, some left
// of or above the primary: places are the virtual screen's, negative there, and a saved place can lie
// on no monitor at all (one unplugged since, or a gap under a shorter one). A cover there, or one of
// a size no cover saves, could not be right-clicked, dragged or quit; for the run it is shown where
// it can be, while the settings file keeps what the user gave. Portable: the window layer
// (on_monitor_win32.cpp) reads the monitors and places the window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "place/outline.h"

// One monitor: its whole rectangle and the work area a taskbar leaves of it, in virtual-screen
// coordinates, right and bottom edges excluded.
struct MonitorArea {
  CoverOutline Monitor;
  CoverOutline Work;
};

// Whether the outline shares at least one pixel with a monitor's work area. An outline with no width
// or no height (the smallest a borderless cover saves) counts by its top-left pixel.
bool MeetsAMonitor(const CoverOutline& outline, const MonitorArea* monitors, size_t count);

// The same outline moved wholly into the work area of the monitor nearest to it (the first of the
// nearest when several are as near), its size kept: an outline larger than that work area keeps its
// top-left corner at the area's. The outline itself when there is no monitor.
CoverOutline OnNearestMonitor(const CoverOutline& outline, const MonitorArea* monitors, size_t count);

// Whether a saved width or height is one no cover ever saves: more negative than what the frame of
// the created window adds in that direction (a cover saves no less than the frame, negated, the size
// of an outline of nothing). Such a cover would be a sliver of frame, or nothing at all.
bool IsSizeNoCoverSaves(int32_t saved, int32_t style_frame);

// The width or height a saved one is shown at for this run: an outline of nothing (the frame's size,
// negated: the smallest a cover saves, reached only by the file's own numbers, as the keys and a
// drag stop at a black area of 1 pixel) would leave nothing to see, drag or right-click, so it is
// shown 1 pixel wide there, a borderless cover's black area at the keys' floor. Any other is shown
// as saved.
int32_t ShownSize(int32_t saved, int32_t style_frame);
