#include "cover/cover_restack.h"

CoverRestackRecord CoverRestack;

namespace {

void FollowUpFrom(uint64_t now_ms) {
  // Never 0, which means no follow-up.
  CoverRestack.FollowUpAt = now_ms + kRestackFollowUpMs;
  if (CoverRestack.FollowUpAt == 0) CoverRestack.FollowUpAt = 1;
}

bool Answered(uint64_t window) {
  for (uint64_t w : CoverRestack.Answered) {
    if (w == window) return true;
  }
  return false;
}

void NoteAnswered(uint64_t window) {
  CoverRestackRecord& r = CoverRestack;
  r.Answered[r.NextAnswered] = window;
  r.NextAnswered = (r.NextAnswered + 1) % kAnsweredWindows;
}

// Every restack puts the cover on top as the periodic look's would: that look comes a whole
// kRestackLookMs after it.
void Counted(uint64_t now_ms) {
  ++CoverRestack.Restacks;
  CoverRestack.LookAt = now_ms + kRestackLookMs;
}

StackLook RestackAt(uint64_t now_ms) {
  Counted(now_ms);
  return StackLook::Restack;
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
    // Hidden or minimised: nothing to keep above; a follow-up due is dropped with it.
    r.FollowUpAt = 0;
    return StackLook::Nothing;
  }
  if (just_shown) {
    // Whatever has the foreground, and whatever lies where: this restack answers them too.
    if (f.Before != 0) NoteAnswered(f.Before);
    FollowUpFrom(f.NowMs);
    return RestackAt(f.NowMs);
  }
  if (f.Before != 0 && !Answered(f.Before)) {
    NoteAnswered(f.Before);
    FollowUpFrom(f.NowMs);
    return RestackAt(f.NowMs);
  }
  if (new_foreground) {
    // A follow-up still due for the last one is dropped: this one has its own, if it needs one.
    r.FollowUpAt = 0;
    return f.Foreground != 0 ? StackLook::Foreground : StackLook::Nothing;
  }
  if (r.FollowUpAt != 0 && f.NowMs >= r.FollowUpAt) {
    r.FollowUpAt = 0;
    return RestackAt(f.NowMs);
  }
  if (f.NowMs >= r.LookAt) {
    r.LookAt = f.NowMs + kRestackLookMs;
    // A window Win32 shows above the cover was answered once already: it puts itself on top, and
    // the cover does not fight it.
    if (f.Before != 0) return StackLook::Nothing;
    return StackLook::Overlap;
  }
  return StackLook::Nothing;
}

bool RestackAfterLook(StackLook look, bool other_window_over_cover, uint64_t now_ms) {
  if (!other_window_over_cover) return false;
  if (look == StackLook::Foreground) {
    FollowUpFrom(now_ms);
  } else if (look != StackLook::Overlap) {
    return false;
  }
  Counted(now_ms);
  return true;
}
