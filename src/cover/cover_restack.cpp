#include "cover/cover_restack.h"

CoverRestackRecord CoverRestack;

StackLook NextStackLook(uint64_t foreground, uint64_t now_ms) {
  CoverRestackRecord& r = CoverRestack;
  if (foreground != r.Foreground) {
    // A new foreground: its own restack, if it needs one; a follow-up still due for the last one is
    // dropped with it.
    r.Foreground = foreground;
    r.Done = false;
    r.FollowUpAt = 0;
    return StackLook::NewForeground;
  }
  if (r.FollowUpAt != 0 && now_ms >= r.FollowUpAt) {
    r.FollowUpAt = 0;
    ++r.Restacks;
    return StackLook::FollowUp;
  }
  return r.Done ? StackLook::Nothing : StackLook::Above;
}

bool RestackAfterLook(bool other_window_over_cover, uint64_t now_ms) {
  CoverRestackRecord& r = CoverRestack;
  if (!other_window_over_cover || r.Done) return false;
  r.Done = true;
  // Never 0, which means no follow-up.
  r.FollowUpAt = now_ms + kRestackFollowUpMs;
  if (r.FollowUpAt == 0) r.FollowUpAt = 1;
  ++r.Restacks;
  return true;
}
