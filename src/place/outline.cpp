#include "place/outline.h"

#include <algorithm>

namespace {

struct ShownPlace {
  bool Known = false;
  CoverOutline Outline = {};
  // The restored outline before the last one: what a window manager's own maximise (a double-click
  // on its title bar) leaves, since it may lay the window out at its maximised outline a moment before
  // it says the window is maximised.
  bool EarlierKnown = false;
  CoverOutline Earlier = {};
};
ShownPlace gShown;

bool SameOutline(const CoverOutline& a, const CoverOutline& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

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
  return {client.Width > 0 ? size.Width - client.Width : style_frame.Width,
          client.Height > 0 ? size.Height - client.Height : style_frame.Height};
}

void NoteShownOutline(const CoverOutline& outline, bool minimised, bool maximised) {
  if (minimised) return;
  if (maximised) {
    if (gShown.Known && gShown.EarlierKnown && SameOutline(gShown.Outline, outline)) {
      gShown.Outline = gShown.Earlier;
      gShown.EarlierKnown = false;
    }
    return;
  }
  if (gShown.Known && SameOutline(gShown.Outline, outline)) return;
  gShown.EarlierKnown = gShown.Known;
  gShown.Earlier = gShown.Outline;
  gShown.Known = true;
  gShown.Outline = outline;
}

bool RestoredOutline(CoverOutline& outline) {
  if (!gShown.Known) return false;
  outline = gShown.Outline;
  return true;
}

void ForgetShownOutline() { gShown = ShownPlace(); }

OutlineSize GrownToABlackArea(const OutlineSize& outline, const OutlineSize& style_frame) {
  return {std::max(outline.Width, style_frame.Width + 1), std::max(outline.Height, style_frame.Height + 1)};
}

CoverOutline KeptOppositeEdges(const CoverOutline& before, const CoverOutline& after) {
  const OutlineSize was = SizeOf(before), now = SizeOf(after);
  if (was.Width == now.Width && was.Height == now.Height) return after;  // a move
  CoverOutline kept = after;
  if (after.Left > before.Left && after.Right > before.Right) {
    kept.Right = before.Right;
    kept.Left = before.Right - now.Width;
  }
  if (after.Top > before.Top && after.Bottom > before.Bottom) {
    kept.Bottom = before.Bottom;
    kept.Top = before.Bottom - now.Height;
  }
  return kept;
}

OutlineSize RecordedSize(const OutlineSize& client, const CoverOutline& outline, const OutlineSize& style_frame) {
  const OutlineSize rest = OutlineLessFrame(outline, style_frame);
  return {client.Width == 0 ? rest.Width : client.Width, client.Height == 0 ? rest.Height : client.Height};
}
