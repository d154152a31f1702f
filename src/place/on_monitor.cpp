#include "place/on_monitor.h"

#include <algorithm>

namespace {

// At least one pixel each way, so an outline of nothing still has a place.
CoverOutline AtLeastAPixel(const CoverOutline& r) {
  return {r.Left, r.Top, std::max(r.Right, r.Left + 1), std::max(r.Bottom, r.Top + 1)};
}

bool Meet(const CoverOutline& a, const CoverOutline& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The gap between two rectangles each way, 0 where they overlap in that direction.
int64_t Gap(int32_t a_low, int32_t a_high, int32_t b_low, int32_t b_high) {
  if (a_high <= b_low) return int64_t{b_low} - a_high + 1;
  if (b_high <= a_low) return int64_t{a_low} - b_high + 1;
  return 0;
}

int64_t SquaredDistance(const CoverOutline& a, const CoverOutline& b) {
  const int64_t dx = Gap(a.Left, a.Right, b.Left, b.Right), dy = Gap(a.Top, a.Bottom, b.Top, b.Bottom);
  return dx * dx + dy * dy;
}

// The low edge that puts a span of this length within [low, high); at low when it is longer.
int32_t ClampedStart(int32_t start, int32_t length, int32_t low, int32_t high) {
  const int64_t highest = int64_t{high} - length;
  return static_cast<int32_t>(std::max<int64_t>(low, std::min<int64_t>(start, highest)));
}

}  // namespace

bool MeetsAMonitor(const CoverOutline& outline, const MonitorArea* monitors, size_t count) {
  const CoverOutline r = AtLeastAPixel(outline);
  for (size_t i = 0; i < count; ++i)
    if (Meet(r, monitors[i].Work)) return true;
  return false;
}

CoverOutline OnNearestMonitor(const CoverOutline& outline, const MonitorArea* monitors, size_t count) {
  if (count == 0) return outline;
  const CoverOutline r = AtLeastAPixel(outline);
  size_t nearest = 0;
  for (size_t i = 1; i < count; ++i)
    if (SquaredDistance(r, monitors[i].Work) < SquaredDistance(r, monitors[nearest].Work)) nearest = i;
  const CoverOutline& work = monitors[nearest].Work;
  const int32_t width = outline.Right - outline.Left, height = outline.Bottom - outline.Top;
  const int32_t left = ClampedStart(outline.Left, std::max(width, 1), work.Left, work.Right);
  const int32_t top = ClampedStart(outline.Top, std::max(height, 1), work.Top, work.Bottom);
  return {left, top, left + width, top + height};
}

bool IsSizeNoCoverSaves(int32_t saved, int32_t style_frame) { return saved < -style_frame; }

int32_t ShownSize(int32_t saved, int32_t style_frame) { return saved == -style_frame ? 1 - style_frame : saved; }
