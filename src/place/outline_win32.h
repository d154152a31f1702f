// The window side of the outline rules (outline.h): reads the cover's rectangles and style,
// and sizes it where a rule says so.
#pragma once

#include <windows.h>

#include "place/outline.h"

// The window's outline on the screen.
CoverOutline WindowOutline(HWND window);
// What the frame of the window's present style adds to its client size, as the system computes it.
OutlineSize StyleFrame(HWND window);
// The smallest tracking size, for WM_GETMINMAXINFO, while the user is (or is not) in the system's
// move and size loop.
POINT MinTrackSize(HWND window, bool in_size_move_loop);
// The frame of the framed window as this system draws it.
OutlineSize MeasureFrame(HWND window);
// Notes where the window stands now, at each move and size.
void NoteShownPlace(HWND window);
// Grows a framed outline too small for a black area of 1 by 1; its own WM_SIZE records the change.
// True when it grew.
bool GrowToABlackArea(HWND window);
// Posted at the end of the system's move and size loop: the window manager's last answers to the
// drag are read before the outline is looked at.
inline constexpr UINT kKeepEdgesMessage = WM_APP + 23;
// The system's move and size loop begins: the outline the drag starts from.
void NoteDragStart(HWND window);
// After it: an edge dragged past the opposite one leaves the opposite edge where it was.
void KeepOppositeEdges(HWND window);

// What the settings file records: the outline whose top-left corner is the place, and the size.
// While the window is minimised or maximised, those of its restored outline; false when there is
// nothing to record.
bool OutlineToRecord(HWND window, CoverOutline& outline);
bool SizeToRecord(HWND window, OutlineSize& size);
