// When the cover restacks: at each show, whatever has the foreground; once when another program's
// window over it takes the foreground; at once for each window Win32 shows before it, once per
// window; every kRestackLookMs while another program's window lies under it, overlapping; each of the
// first three once more kRestackFollowUpMs later. Never a fight with a window that keeps putting
// itself on top, and never for its own windows or windows beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cover/cover_restack.h"

namespace {

constexpr uint64_t kPassMs = 50;
constexpr uint64_t kStandin = 0x200, kPanel = 0x300, kBeside = 0x400, kCover = 0x100, kOther = 0x500;

// One pass as the window side makes it. over: whether the foreground is another program's window over
// the cover; under: whether another program's visible window overlaps the cover below it in Win32's
// order. True when the pass restacked.
struct World {
  uint64_t foreground = kCover;
  uint64_t before = 0;
  bool shown = true;
  uint32_t shows = 1;
  bool over = false;
  bool under = false;
};

bool Pass(const World& w, uint64_t now) {
  StackFacts f;
  f.Foreground = w.foreground;
  f.Before = w.before;
  f.Shown = w.shown;
  f.Shows = w.shows;
  f.NowMs = now;
  const StackLook look = NextStackLook(f);
  switch (look) {
    case StackLook::Restack:
      return true;
    case StackLook::Foreground:
      return RestackAfterLook(look, w.over, now);
    case StackLook::Overlap:
      return RestackAfterLook(look, w.under, now);
    case StackLook::Nothing:
      return false;
  }
  return false;
}

struct Step {
  World world;
  int passes;
};

// The passes' times (50 ms apart from 1000) at which the cover restacked. Each run starts as the
// program does: the record fresh, the first pass right after the cover's first show.
std::vector<uint64_t> RestackTimes(const std::vector<Step>& steps) {
  CoverRestack = CoverRestackRecord();
  std::vector<uint64_t> times;
  uint64_t now = 1000;
  for (const Step& s : steps) {
    for (int i = 0; i < s.passes; ++i, now += kPassMs) {
      if (Pass(s.world, now)) times.push_back(now);
    }
  }
  return times;
}

// A world built step by step, for the table below.
World Fg(uint64_t foreground, bool over = false) {
  World w;
  w.foreground = foreground;
  w.over = over;
  return w;
}
World With(World w, uint64_t before, bool under) {
  w.before = before;
  w.under = under;
  return w;
}
World Shows(World w, uint32_t shows, bool shown = true) {
  w.shows = shows;
  w.shown = shown;
  return w;
}

TEST(CoverRestack, WhenTheCoverRestacks) {
  const uint64_t follow = kRestackFollowUpMs, look = kRestackLookMs;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<uint64_t> restacks;
  } cases[] = {
      {"the first show restacks, whatever has the foreground; nothing over the cover then",
       {{Fg(kBeside), 40}},
       {1000, 1000 + follow}},
      {"another program's window over the cover takes the foreground",
       {{Fg(kCover), 20}, {Fg(kStandin, true), 40}},
       {1000, 1000 + follow, 2000, 2000 + follow}},
      {"the foreground stays on the cover, or goes to a window beside it",
       {{Fg(kCover), 20}, {Fg(kBeside), 20}, {Fg(kCover), 20}},
       {1000, 1000 + follow}},
      {"clicked to and fro: each change of the foreground has its own",
       {{Fg(kCover), 20}, {Fg(kStandin, true), 2}, {Fg(kCover), 2}, {Fg(kStandin, true), 10}},
       {1000, 1000 + follow, 2000, 2200, 2200 + follow}},
      {"the foreground changes again before the follow-up is due: that follow-up is dropped",
       {{Fg(kCover), 20}, {Fg(kStandin, true), 2}, {Fg(kCover), 20}},
       {1000, 1000 + follow, 2000}},
      {"the foreground is lost (none) and comes back",
       {{Fg(kCover), 20}, {Fg(kStandin, true), 10}, {Fg(0), 2}, {Fg(kStandin, true), 10}},
       {1000, 1000 + follow, 2000, 2000 + follow, 2600, 2600 + follow}},
      {"shown again (the frame step, within one pass): restacked, whatever has the foreground",
       {{Fg(kBeside), 20}, {Shows(Fg(kBeside), 3), 10}},
       {1000, 1000 + follow, 2000, 2000 + follow}},
      {"minimised, then restored while another program holds the foreground",
       {{Fg(kBeside), 20}, {Shows(Fg(kBeside), 1, false), 10}, {Fg(kBeside), 10}},
       {1000, 1000 + follow, 2500, 2500 + follow}},
      {"minimised: nothing while it is, and its follow-up is dropped",
       {{Fg(kBeside), 2}, {Shows(With(Fg(kStandin, true), kPanel, true), 1, false), 60}},
       {1000}},
      {"a window Win32 shows before the cover: at once, with its follow-up",
       {{Fg(kCover), 20}, {With(Fg(kCover), kPanel, false), 10}},
       {1000, 1000 + follow, 2000, 2000 + follow}},
      {"a window that puts itself before the cover on every pass: answered once, not fought, and the"
       " periodic look leaves it",
       {{Fg(kCover), 20}, {With(Fg(kCover), kPanel, true), 200}},
       {1000, 1000 + follow, 2000, 2000 + follow}},
      {"two such windows, one after the other, and the first again: once each",
       {{Fg(kCover), 20}, {With(Fg(kCover), kPanel, false), 10}, {With(Fg(kCover), kOther, false), 10},
        {With(Fg(kCover), kPanel, false), 10}},
       {1000, 1000 + follow, 2000, 2000 + follow, 2500, 2500 + follow}},
      {"another program's window under the cover in Win32's order, overlapping it the whole time (the"
       " stand-in under a cockpit's cover): a look and a restack every kRestackLookMs",
       {{With(Fg(kCover), 0, true), 1 + static_cast<int>(3 * look / kPassMs)}},
       {1000, 1000 + follow, 1000 + follow + look, 1000 + follow + 2 * look}},
      {"windows only beside the cover: the looks find nothing",
       {{With(Fg(kBeside), 0, false), 100}},
       {1000, 1000 + follow}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RestackTimes(c.steps), c.restacks);
    EXPECT_EQ(CoverRestack.Restacks, c.restacks.size());
  }
}

TEST(CoverRestack, APassAsksTheWindowSideForAtMostOneLook) {
  CoverRestack = CoverRestackRecord();
  StackFacts f;
  f.Foreground = kCover;
  f.Shown = true;
  f.Shows = 1;
  f.NowMs = 1000;
  EXPECT_EQ(NextStackLook(f), StackLook::Restack);
  f.NowMs = 1000 + kRestackFollowUpMs;
  EXPECT_EQ(NextStackLook(f), StackLook::Restack);
  // The periodic look comes a whole kRestackLookMs after the last restack, and then no other before
  // kRestackLookMs more.
  const uint64_t due = f.NowMs + kRestackLookMs;
  f.NowMs = due - 1;
  EXPECT_EQ(NextStackLook(f), StackLook::Nothing);
  f.NowMs = due;
  EXPECT_EQ(NextStackLook(f), StackLook::Overlap);
  EXPECT_FALSE(RestackAfterLook(StackLook::Overlap, false, due));
  f.NowMs = due + 50;
  EXPECT_EQ(NextStackLook(f), StackLook::Nothing);
  // A new foreground is looked at, and only on the pass that reads it.
  f.Foreground = kStandin;
  f.NowMs = due + 100;
  EXPECT_EQ(NextStackLook(f), StackLook::Foreground);
  EXPECT_TRUE(RestackAfterLook(StackLook::Foreground, true, f.NowMs));
  f.NowMs += 50;
  EXPECT_EQ(NextStackLook(f), StackLook::Nothing);
  f.NowMs = due + 100 + kRestackFollowUpMs;
  EXPECT_EQ(NextStackLook(f), StackLook::Restack);
  // An answer to another look than those two is no restack.
  EXPECT_FALSE(RestackAfterLook(StackLook::Nothing, true, f.NowMs));
  EXPECT_EQ(CoverRestack.Restacks, 4u);
}

}  // namespace
