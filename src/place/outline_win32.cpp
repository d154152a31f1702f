#include "place/outline_win32.h"

namespace {

CoverOutline OutlineOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

OutlineSize ClientSize(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return {client.right - client.left, client.bottom - client.top};
}

bool Framed(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) != 0; }

struct DragStart {
  bool Known = false;
  CoverOutline Outline = {};
};
DragStart gDragStart;

// Minimised or maximised: the place on the screen is the system's, and the file gets the restored one.
bool OffItsOwnPlace(HWND window) { return IsIconic(window) || IsZoomed(window); }

}  // namespace

CoverOutline WindowOutline(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return OutlineOf(r);
}

OutlineSize StyleFrame(HWND window) {
  RECT r = {0, 0, 0, 0};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
  return {r.right - r.left, r.bottom - r.top};
}

POINT MinTrackSize(HWND window, bool in_size_move_loop) {
  // Sent before WM_NCCREATE too: reads nothing but the window given.
  if (!in_size_move_loop) return {0, 0};
  const OutlineSize smallest = SmallestTrackingSize(true, Framed(window), StyleFrame(window));
  return {smallest.Width, smallest.Height};
}

OutlineSize MeasureFrame(HWND window) {
  return MeasuredFrame(WindowOutline(window), ClientSize(window), StyleFrame(window), IsIconic(window) != FALSE);
}

void NoteShownPlace(HWND window) {
  NoteShownOutline(WindowOutline(window), IsIconic(window) != FALSE, IsZoomed(window) != FALSE);
}

bool GrowToABlackArea(HWND window) {
  // A minimised or maximised window has a place of the system's.
  if (IsIconic(window) || IsZoomed(window)) return false;
  const OutlineSize now = SizeOf(WindowOutline(window));
  const OutlineSize grown = GrownToABlackArea(now, StyleFrame(window));
  if (grown.Width == now.Width && grown.Height == now.Height) return false;
  SetWindowPos(window, nullptr, 0, 0, grown.Width, grown.Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void NoteDragStart(HWND window) {
  gDragStart = {true, WindowOutline(window)};
}

void KeepOppositeEdges(HWND window) {
  if (!gDragStart.Known) return;
  gDragStart.Known = false;
  if (IsIconic(window) || IsZoomed(window)) return;
  const CoverOutline now = WindowOutline(window);
  const CoverOutline kept = KeptOppositeEdges(gDragStart.Outline, now);
  if (kept.Left == now.Left && kept.Top == now.Top) return;
  // Its own WM_MOVE records the change.
  SetWindowPos(window, nullptr, kept.Left, kept.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool OutlineToRecord(HWND window, CoverOutline& outline) {
  if (OffItsOwnPlace(window)) return RestoredOutline(outline);
  outline = WindowOutline(window);
  return true;
}

bool SizeToRecord(HWND window, OutlineSize& size) {
  if (OffItsOwnPlace(window)) {
    CoverOutline outline;
    if (!RestoredOutline(outline)) return false;
    // The restored outline less the frame, as the system lays it out: its client, or less than
    // nothing where the outline is smaller than the frame.
    size = OutlineLessFrame(outline, StyleFrame(window));
    return true;
  }
  size = RecordedSize(ClientSize(window), WindowOutline(window), StyleFrame(window));
  return true;
}
