#include "cover/cover_restack.h"

CoverRestackRecord CoverRestack;

namespace {

// Every restack puts the cover on top as the periodic look's would: that look comes a whole
// kRestackLookMs after it, and an answer waiting for the budget is made by it.
void Counted(uint64_t now_ms) {
  CoverRestackRecord& r = CoverRestack;
  ++r.Restacks;
  r.OnTopAt = now_ms;
  r.LookAt = now_ms + kRestackLookMs;
  r.DueAt = 0;
}

// A show's restacks are the user's doing and come at once; only answers spend the budget.
void CountedAnswer(uint64_t now_ms) {
  CoverRestackRecord& r = CoverRestack;
  Counted(now_ms);
  r.Restacked = true;
  r.LastRestackAt = now_ms;
}

// An answer to another program's window: now when the budget allows it, otherwise due the moment it
// does (never 0, which means none).
bool Answer(uint64_t now_ms) {
  CoverRestackRecord& r = CoverRestack;
  if (!r.Restacked || now_ms >= r.LastRestackAt + kRestackBudgetMs) {
    CountedAnswer(now_ms);
    return true;
  }
  if (r.DueAt == 0) r.DueAt = r.LastRestackAt + kRestackBudgetMs;
  return false;
}

}  // namespace

StackLook NextStackLook(const StackFacts& f) {
  CoverRestackRecord& r = CoverRestack;
  const bool just_shown = f.Shown && (!r.Shown || f.Shows != r.Shows);
  const bool new_foreground = f.Foreground != r.Foreground;
  r.Shown = f.Shown;
  r.Shows = f.Shows;
  r.Foreground = f.Foreground;
  if (!f.Shown) {
    // Hidden or minimised: nothing to keep above; what was due is dropped with it.
    r.FollowUpAt = 0;
    r.DueAt = 0;
    return StackLook::Nothing;
  }
  if (just_shown) {
    // Whatever has the foreground, and whatever lies where: this restack answers them too.
    Counted(f.NowMs);
    r.FollowUpAt = f.NowMs + kRestackFollowUpMs;
    return StackLook::ShowRestack;
  }
  if (r.FollowUpAt != 0 && f.NowMs >= r.FollowUpAt) {
    r.FollowUpAt = 0;
    Counted(f.NowMs);
    return StackLook::ShowRestack;
  }
  // A window before the cover is answered each time it is there, within the budget.
  if (f.Before != 0) return Answer(f.NowMs) ? StackLook::Restack : StackLook::Nothing;
  if (r.DueAt != 0) {
    if (f.NowMs < r.DueAt) return StackLook::Nothing;
    CountedAnswer(f.NowMs);
    return StackLook::Restack;
  }
  if (new_foreground) return f.Foreground != 0 ? StackLook::Foreground : StackLook::Nothing;
  if (f.NowMs >= r.LookAt) {
    r.LookAt = f.NowMs + kRestackLookMs;
    return StackLook::Overlap;
  }
  return StackLook::Nothing;
}

bool RestackAfterForeground(bool may_lie_over_cover, uint64_t now_ms) {
  return may_lie_over_cover && Answer(now_ms);
}

bool RestackAfterOverlap(const LookFound& found, uint64_t now_ms) {
  CoverRestackRecord& r = CoverRestack;
  const bool changed = !r.Looked || found.Mark != r.LookMark;
  r.Looked = true;
  r.LookMark = found.Mark;
  if (found.Before) return Answer(now_ms);
  // A window already over the cover, with nothing touched since it last went on top, has stayed
  // under it: no restack (each one costs the display and the window manager, and under some a frame).
  if (!found.Over || !(changed || found.LastInputMs > r.OnTopAt)) return false;
  return Answer(now_ms);
}

bool MayLieOverCover(ScreenStacking stacking, const OtherWindow& w) {
  switch (stacking) {
    case ScreenStacking::Win32Order:
      return w.BeforeCover;
    case ScreenStacking::WindowManager:
      return w.TopMost || w.BeforeCover;
    case ScreenStacking::WineOwn:
      return true;
  }
  return true;
}

RestackWay ChooseRestackWay(bool under_wine, bool answer, bool foreground_other, bool foreground_top_most,
                            bool foreground_overlaps) {
  // Out and in only where activation may be taken (under Wine, another program's window active), and
  // not where that window is a normal one over the cover: openbox lays the cover below the active window
  // for that moment, and the gauge shows through it.
  const bool below_active_shows = foreground_overlaps && !foreground_top_most;
  return under_wine && answer && foreground_other && !below_active_shows ? RestackWay::OutAndIn
                                                                          : RestackWay::StepAside;
}
