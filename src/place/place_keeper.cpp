#include "place/place_keeper.h"

#include <algorithm>

namespace {

struct PlaceWatch {
  bool Active = false;
  CoverOutline Asked = {};
  CoverOutline Before = {};  // the outline before a size; the asked one after a show
  CoverOutline Monitor = {};
  uint64_t ShownAt = 0;
};
PlaceWatch gWatch;

// How much of the outline lies off the monitor, in square pixels.
int64_t AreaOff(const CoverOutline& r, const CoverOutline& monitor) {
  const int64_t w = std::max<int64_t>(0, int64_t{r.Right} - r.Left), h = std::max<int64_t>(0, int64_t{r.Bottom} - r.Top);
  const int64_t iw = std::max<int64_t>(0, int64_t{std::min(r.Right, monitor.Right)} - std::max(r.Left, monitor.Left));
  const int64_t ih = std::max<int64_t>(0, int64_t{std::min(r.Bottom, monitor.Bottom)} - std::max(r.Top, monitor.Top));
  return w * h - iw * ih;
}

bool SameOutline(const CoverOutline& a, const CoverOutline& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

}  // namespace

void WatchShownPlace(const CoverOutline& asked, const CoverOutline& monitor, uint64_t now_ms) {
  gWatch = PlaceWatch();
  if (AreaOff(asked, monitor) == 0) return;
  gWatch = {true, asked, asked, monitor, now_ms};
}

void WatchSizedPlace(const CoverOutline& before, const CoverOutline& asked, const CoverOutline& monitor,
                     uint64_t now_ms) {
  WatchShownPlace(asked, monitor, now_ms);
  gWatch.Before = before;
}

void StopWatchingPlace() { gWatch.Active = false; }

CoverOutline Nudged(const CoverOutline& r, const CoverNudge& n) {
  return {r.Left + n.Dx, r.Top + n.Dy, r.Right + n.Dx + n.Dw, r.Bottom + n.Dy + n.Dh};
}

void NudgeWatchedPlace(const CoverNudge& nudge) {
  if (gWatch.Active) gWatch.Asked = Nudged(gWatch.Asked, nudge);
}

bool WatchingPlace() { return gWatch.Active; }

bool PlaceToPutBack(const CoverOutline& now, uint64_t now_ms, CoverOutline& back) {
  if (!gWatch.Active) return false;
  if (now_ms - gWatch.ShownAt > kPlaceWatchMs) {
    gWatch.Active = false;
    return false;
  }
  // A show or a style change that leaves the outline where it is: still waiting for the answer.
  if (SameOutline(now, gWatch.Asked)) return false;
  // xfwm4 may first answer a size with the outline from before it, then pull the window on.
  if (SameOutline(now, gWatch.Before)) return false;
  gWatch.Active = false;
  if (AreaOff(now, gWatch.Monitor) >= AreaOff(gWatch.Asked, gWatch.Monitor)) return false;
  back = gWatch.Asked;
  return true;
}

bool PlaceAfterMaximise(const MaximiseChange& change, const CoverOutline& now, const CoverOutline& restored,
                        CoverOutline& back) {
  if (!change.WasMaximised || change.Maximised || change.Minimised || change.UsersLoop) return false;
  if (SameOutline(now, restored)) return false;
  back = restored;
  return true;
}
