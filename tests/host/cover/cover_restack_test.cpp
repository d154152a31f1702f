// When the cover restacks: once when another program's window over it takes the foreground (or lies
// above it), once more kRestackFollowUpMs later, and never again for that foreground, however often
// a window lies above it; its own windows and windows beside it never make it restack.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "cover/cover_restack.h"

namespace {

constexpr uint64_t kPassMs = 50;

// One pass as the window side makes it: over says whether another program's window is over the
// cover (the foreground, or one above it) at that moment. True when the pass restacked.
bool Pass(uint64_t foreground, uint64_t now, bool over) {
  switch (NextStackLook(foreground, now)) {
    case StackLook::FollowUp:
      return true;
    case StackLook::NewForeground:
    case StackLook::Above:
      return RestackAfterLook(over, now);
    case StackLook::Nothing:
      return false;
  }
  return false;
}

struct Step {
  uint64_t foreground;
  bool over;
  int passes;
};

// The passes' times (50 ms apart from 1000) at which the cover restacked.
std::vector<uint64_t> RestackTimes(const std::vector<Step>& steps) {
  CoverRestack = CoverRestackRecord();
  std::vector<uint64_t> times;
  uint64_t now = 1000;
  for (const Step& s : steps) {
    for (int i = 0; i < s.passes; ++i, now += kPassMs) {
      if (Pass(s.foreground, now, s.over)) times.push_back(now);
    }
  }
  return times;
}

TEST(CoverRestack, OncePerChangeOfTheForegroundAndItsFollowUp) {
  constexpr uint64_t kCover = 0x100, kStandin = 0x200, kPanel = 0x300, kBeside = 0x400;
  const uint64_t follow = kRestackFollowUpMs;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<uint64_t> restacks;
  } cases[] = {
      {"another program's window over the cover takes the foreground",
       {{kCover, false, 4}, {kStandin, true, 40}},
       {1200, 1200 + follow}},
      {"the foreground stays on the cover, or goes to a window beside it",
       {{kCover, false, 20}, {kBeside, false, 20}, {kCover, false, 20}},
       {}},
      {"a top-most window that puts itself above the cover on every pass: one restack, not a fight",
       {{kPanel, true, 200}},
       {1000, 1000 + follow}},
      {"clicked to and fro: each change of the foreground has its own",
       {{kStandin, true, 20}, {kCover, false, 2}, {kStandin, true, 20}},
       {1000, 1000 + follow, 2100, 2100 + follow}},
      {"the foreground changes again before the follow-up is due: that follow-up is dropped",
       {{kStandin, true, 2}, {kCover, false, 20}},
       {1000}},
      {"a window comes above the cover while its foreground is unchanged (Windows' z-order)",
       {{kCover, false, 4}, {kCover, true, 20}},
       {1200, 1200 + follow}},
      {"the foreground is lost (none) and comes back",
       {{kStandin, true, 20}, {0, false, 2}, {kStandin, true, 20}},
       {1000, 1000 + follow, 2100, 2100 + follow}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RestackTimes(c.steps), c.restacks);
    EXPECT_EQ(CoverRestack.Restacks, c.restacks.size());
  }
}

TEST(CoverRestack, OnlyTheFirstLookOfANewForegroundOrAnUnsettledOneAsksTheWindowSide) {
  CoverRestack = CoverRestackRecord();
  EXPECT_EQ(NextStackLook(0x200, 1000), StackLook::NewForeground);
  EXPECT_FALSE(RestackAfterLook(false, 1000));
  // Beside the cover: only the z-order is looked at from now on, every pass.
  EXPECT_EQ(NextStackLook(0x200, 1050), StackLook::Above);
  EXPECT_TRUE(RestackAfterLook(true, 1050));
  // Restacked: a pass looks at nothing but the foreground it read, until the follow-up.
  EXPECT_EQ(NextStackLook(0x200, 1100), StackLook::Nothing);
  EXPECT_EQ(NextStackLook(0x200, 1050 + kRestackFollowUpMs - 1), StackLook::Nothing);
  EXPECT_EQ(NextStackLook(0x200, 1050 + kRestackFollowUpMs), StackLook::FollowUp);
  EXPECT_EQ(NextStackLook(0x200, 5000), StackLook::Nothing);
  // A second over-the-cover answer for the same foreground is no restack.
  EXPECT_FALSE(RestackAfterLook(true, 5000));
  EXPECT_EQ(CoverRestack.Restacks, 2u);
}

}  // namespace
