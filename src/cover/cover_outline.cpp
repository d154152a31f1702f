/*
 * Converts between a window's outline, client area and frame, and remembers in gShown the last
 * outline noted while not minimised. NoteShownOutline fills that record, RestoredOutline reads it
 * and ForgetShownOutline empties it; the other functions keep no state.
 */
#include "cover/cover_outline.h"

#include <algorithm>

namespace {

struct ShownPlace {
  bool Known = false;
  bool Maximised = false;
  CoverOutline Outline = {};
};
ShownPlace gShown;

}  // namespace

OutlineSize SizeOf(const CoverOutline& outline) {
  return {outline.Right - outline.Left, outline.Bottom - outline.Top};
}

OutlineSize OutlineLessFrame(const CoverOutline& outline, const OutlineSize& frame) {
  const OutlineSize size = SizeOf(outline);
  return {size.Width - frame.Width, size.Height - frame.Height};
}

OutlineSize SmallestTrackingSize(bool in_size_move_loop, bool framed, const OutlineSize& style_frame) {
  if (!in_size_move_loop || !framed) return {0, 0};
  return {style_frame.Width + 1, style_frame.Height + 1};
}

OutlineSize MeasuredFrame(const CoverOutline& outline, const OutlineSize& client, const OutlineSize& style_frame,
                          bool minimised) {
  if (minimised) return style_frame;
  const OutlineSize size = SizeOf(outline);
  // Each axis is decided apart: outline 300 less client 284 gives 16, but an empty client would
  // make all 300 count as frame.
  return {client.Width > 0 ? size.Width - client.Width : style_frame.Width,
          client.Height > 0 ? size.Height - client.Height : style_frame.Height};
}

void NoteShownOutline(const CoverOutline& outline, bool minimised, bool maximised) {
  // Keeps the record from before minimising.
  if (minimised) return;
  gShown = {true, maximised, outline};
}

bool RestoredOutline(CoverOutline& outline) {
  // On false the caller's outline is left untouched; a maximised record also hides any earlier
  // normal one.
  if (!gShown.Known || gShown.Maximised) return false;
  outline = gShown.Outline;
  return true;
}

void ForgetShownOutline() { gShown = ShownPlace(); }

OutlineSize GrownToABlackArea(const OutlineSize& outline, const OutlineSize& style_frame) {
  // With a 16-wide frame, width 10 becomes 17, leaving one client pixel.
  return {std::max(outline.Width, style_frame.Width + 1), std::max(outline.Height, style_frame.Height + 1)};
}

OutlineSize RecordedSize(const OutlineSize& client, const CoverOutline& outline, const OutlineSize& style_frame) {
  const OutlineSize rest = OutlineLessFrame(outline, style_frame);
  // Only an exact zero falls back, per axis; an outline smaller than the frame then gives a
  // negative size.
  return {client.Width == 0 ? rest.Width : client.Width, client.Height == 0 ? rest.Height : client.Height};
}
