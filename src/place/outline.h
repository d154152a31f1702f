// The rules about the cover's outline, in plain numbers: what a frame takes of it, how small the
// system may make it, where a minimised cover comes back to, how it grows back to a black area and
// what the settings file records of it. Portable: the window layer (outline_win32.cpp) reads
// the window's rectangles and style and hands them here.
#pragma once

#include <cstdint>

// A window's outline on the screen, in screen coordinates, right and bottom edges excluded.
struct CoverOutline {
  int32_t Left, Top, Right, Bottom;
};

// A width and a height: of an outline, of a client, or what a frame adds to a client.
struct OutlineSize {
  int32_t Width, Height;
};

OutlineSize SizeOf(const CoverOutline& outline);

// An outline less a frame: the client the system lays out in it, or less than nothing where the
// outline is smaller than the frame.
OutlineSize OutlineLessFrame(const CoverOutline& outline, const OutlineSize& frame);

// The smallest outline the system lets the window have, given what the frame of its present style
// adds. In the system's move and size loop a framed cover keeps a black area of 1 by 1, so a drag
// cannot leave it too small to see or right-click. Anywhere else any outline goes: the system keeps
// a captioned window at least as wide as its buttons need (116 px under Wine, about 136 on Windows 10
// and 11), which would make a small cover grow at every start, since it is always created framed,
// and would undo what another program or the settings file asks for.
OutlineSize SmallestTrackingSize(bool in_size_move_loop, bool framed, const OutlineSize& style_frame);

// The frame of a framed window: its outline less its client as drawn. Where that tells nothing, the
// style's own frame: while minimised (the outline on the screen is the icon's), and in a direction
// in which an outline smaller than the frame has squeezed the client to nothing.
OutlineSize MeasuredFrame(const CoverOutline& outline, const OutlineSize& client, const OutlineSize& style_frame,
                          bool minimised);

// The outline the window last had on the screen neither minimised nor maximised: its restored
// outline, which the settings file records while it is minimised or maximised (the file has no such
// state, and a maximised outline saved would bring back a screen-sized cover above everything).
// Noted at every move and size; a minimised window's outline is the icon's, a maximised one's the
// system's or the window manager's, and neither is noted. A window manager that maximises the window
// itself may first lay it out at the maximised outline as a normal window: a restored outline that
// the maximised window then has is taken back to the one before it.
void NoteShownOutline(const CoverOutline& outline, bool minimised, bool maximised);
// The restored outline, so that a move made just before a minimise or a maximise is not lost; false
// when nothing was noted.
bool RestoredOutline(CoverOutline& outline);
// The window is gone: nothing noted.
void ForgetShownOutline();

// A borderless outline smaller than the frame plus 1 by 1 that gets its frame back would have no
// black area left to right-click: it grows at its right and bottom edges until it has one, its
// top-left corner staying. The size it grows to, or its own size when it is large enough.
OutlineSize GrownToABlackArea(const OutlineSize& outline, const OutlineSize& style_frame);

// Where a drag of an edge ends (before: the outline when it began, after: where the drag left it).
// The left edge dragged past the right one (the top past the bottom) must leave the opposite edge
// where it was; a window manager that sizes the window itself stops at a smallest size of its own
// and lays that out from the dragged edge instead, moving the opposite edge by as much. When the
// size changed and both edges of a direction moved the same way, the outline keeps its size and goes
// back against the opposite edge; any other outline is kept.
CoverOutline KeptOppositeEdges(const CoverOutline& before, const CoverOutline& after);

// The size the settings file records of a shown window: its client (no menu bar, so the client is
// the whole black area). A framed outline smaller than its frame squeezes the client to 0, which
// would bring it back at the frame's size: in such a direction the outline less the style's frame is
// recorded, less than nothing, and the next start rebuilds the same outline from it. (A borderless
// style adds no frame.)
OutlineSize RecordedSize(const OutlineSize& client, const CoverOutline& outline, const OutlineSize& style_frame);
