// When the cover restacks: at each show, whatever has the foreground, and once more
// kRestackFollowUpMs later; when another program's window over it takes the foreground; each time
// Win32 shows another program's window before it; after a look every kRestackLookMs finds a window
// that may lie over it overlapping it, when something may have brought it there since (it came or
// moved, or the session had input). Every restack but a show's waits for kRestackBudgetMs since the
// last one, so a program that keeps putting its windows on top is answered about once a second,
// never in a loop; never for its own windows or windows beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cover/cover_restack.h"

namespace {

constexpr uint64_t kPassMs = 50;
constexpr uint64_t kStandin = 0x200, kPanel = 0x300, kBeside = 0x400, kCover = 0x100, kOther = 0x500;

// One pass as the window side makes it. over: whether the foreground is another program's window over
// the cover that may lie over it; under: whether a window that may lie over the cover overlaps it
// below it in Win32's order; mark and input: the look's mark of those windows and the session's last
// input. True when the pass restacked.
struct World {
  uint64_t foreground = kCover;
  uint64_t before = 0;
  bool shown = true;
  uint32_t shows = 1;
  bool over = false;
  bool under = false;
  uint64_t mark = 1;
  uint64_t input = 0;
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
    case StackLook::ShowRestack:
    case StackLook::Restack:
      return true;
    case StackLook::Foreground:
      return RestackAfterForeground(w.over, now);
    case StackLook::Overlap: {
      LookFound found;
      found.Over = w.under;
      found.Mark = w.mark;
      found.LastInputMs = w.input;
      return RestackAfterOverlap(found, now);
    }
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
World Touched(World w, uint64_t mark, uint64_t input) {
  w.mark = mark;
  w.input = input;
  return w;
}
World Shows(World w, uint32_t shows, bool shown = true) {
  w.shows = shows;
  w.shown = shown;
  return w;
}

// Windows that take turns before the cover, one a pass each for `passes` passes (a program raising
// its windows one after the other).
std::vector<Step> TakingTurns(int windows, int passes_each, int rounds) {
  std::vector<Step> steps;
  for (int i = 0; i < rounds * windows; ++i) steps.push_back({With(Fg(kCover), kOther + 0x10 * (i % windows), false), passes_each});
  return steps;
}

TEST(CoverRestack, WhenTheCoverRestacks) {
  const uint64_t follow = kRestackFollowUpMs, look = kRestackLookMs, budget = kRestackBudgetMs;
  const uint64_t shown = 1000 + follow;  // the show's follow-up, the last restack before each case's own
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<uint64_t> restacks;
  } cases[] = {
      {"the first show restacks, whatever has the foreground, and once more; nothing over the cover then",
       {{Fg(kBeside), 40}},
       {1000, shown}},
      {"another program's window over the cover takes the foreground: at once",
       {{Fg(kCover), 20}, {Fg(kStandin, true), 40}},
       {1000, shown, 2000}},
      {"the foreground stays on the cover, or goes to a window beside it",
       {{Fg(kCover), 20}, {Fg(kBeside), 20}, {Fg(kCover), 20}},
       {1000, shown}},
      {"clicked to and fro: the second answer waits for the budget",
       {{Fg(kCover), 20}, {Fg(kStandin, true), 2}, {Fg(kCover), 2}, {Fg(kStandin, true), 30}},
       {1000, shown, 2000, 2000 + budget}},
      {"the foreground is lost (none) and comes back",
       {{Fg(kCover), 20}, {Fg(kStandin, true), 10}, {Fg(0), 2}, {Fg(kStandin, true), 10}},
       {1000, shown, 2000, 2000 + budget}},
      {"shown again (the frame step, within one pass): restacked at once, whatever the budget says",
       {{Fg(kBeside), 20}, {Shows(Fg(kBeside), 3), 10}},
       {1000, shown, 2000, 2000 + follow}},
      {"minimised, then restored while another program holds the foreground",
       {{Fg(kBeside), 20}, {Shows(Fg(kBeside), 1, false), 10}, {Fg(kBeside), 10}},
       {1000, shown, 2500, 2500 + follow}},
      {"minimised: nothing while it is; its follow-up and an answer due are dropped",
       {{Fg(kBeside), 2}, {Shows(With(Fg(kStandin, true), kPanel, true), 1, false), 60}},
       {1000}},
      {"a window Win32 shows before the cover: at once",
       {{Fg(kCover), 20}, {With(Fg(kCover), kPanel, false), 1}, {Fg(kCover), 20}},
       {1000, shown, 2000}},
      {"a top-most panel clicked again while it is active: answered again, each time",
       {{Fg(kCover), 20}, {With(Fg(kPanel, true), kPanel, false), 1}, {Fg(kPanel, true), 20},
        {With(Fg(kPanel, true), kPanel, false), 1}, {Fg(kPanel, true), 30}, {With(Fg(kPanel, true), kPanel, false), 1},
        {Fg(kPanel, true), 10}},
       {1000, shown, 2000, 3050, 4600}},
      {"a window that puts itself before the cover on every pass: about once a second, not a loop",
       {{Fg(kCover), 20}, {With(Fg(kCover), kPanel, true), 100}},
       {1000, shown, 2000, 3000, 4000, 5000, 6000}},
      {"a window that may lie over the cover overlaps it the whole time, nothing touched (a cockpit at rest"
       " under Wine's own stacking): the first look answers it, then no restack",
       {{With(Fg(kCover), 0, true), 1 + static_cast<int>((follow + 60000) / kPassMs)}},
       {1000, shown, shown + look}},
      {"it is moved or sized, or another comes or goes (the look's mark changes): answered at the next look",
       {{With(Fg(kCover), 0, true), 60}, {Touched(With(Fg(kCover), 0, true), 2, 0), 40}},
       {1000, shown, shown + look, shown + 4 * look}},
      {"input since the cover went on top (a click may have raised that window): answered at the next look;"
       " input from before the last restack is not",
       {{With(Fg(kCover), 0, true), 60}, {Touched(With(Fg(kCover), 0, true), 1, 3500), 40},
        {Touched(With(Fg(kCover), 0, true), 1, 3600), 40}},
       {1000, shown, shown + look, shown + 4 * look}},
      {"windows only beside the cover: the looks find nothing",
       {{With(Fg(kBeside), 0, false), 100}},
       {1000, shown}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RestackTimes(c.steps), c.restacks);
    EXPECT_EQ(CoverRestack.Restacks, c.restacks.size());
  }
}

TEST(CoverRestack, ManyWindowsTakingTurnsOverTheCoverGetAboutOneRestackASecond) {
  // 9 and 20 windows of a program raising them in turn, every pass or every other one, for 10 s: a
  // ring of the windows answered once each would be beaten by the tenth.
  for (int windows : {1, 9, 20}) {
    for (int passes_each : {1, 2}) {
      SCOPED_TRACE(testing::Message() << windows << " windows, each before the cover for " << passes_each << " passes");
      std::vector<Step> steps = {{Fg(kCover), 20}};
      const int rounds = 200 / (windows * passes_each);
      for (const Step& s : TakingTurns(windows, passes_each, rounds)) steps.push_back(s);
      const std::vector<uint64_t> times = RestackTimes(steps);
      ASSERT_GE(times.size(), 3u);
      for (size_t i = 3; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], kRestackBudgetMs);
      EXPECT_GE(times.size(), 2u + 9u);  // still answered each second, about 10 s long
    }
  }
}

TEST(CoverRestack, APassAsksTheWindowSideForAtMostOneLook) {
  CoverRestack = CoverRestackRecord();
  StackFacts f;
  f.Foreground = kCover;
  f.Shown = true;
  f.Shows = 1;
  f.NowMs = 1000;
  EXPECT_EQ(NextStackLook(f), StackLook::ShowRestack);
  f.NowMs = 1000 + kRestackFollowUpMs;
  EXPECT_EQ(NextStackLook(f), StackLook::ShowRestack);
  // The periodic look comes a whole kRestackLookMs after the last restack, and then no other before
  // kRestackLookMs more.
  const uint64_t due = f.NowMs + kRestackLookMs;
  f.NowMs = due - 1;
  EXPECT_EQ(NextStackLook(f), StackLook::Nothing);
  f.NowMs = due;
  EXPECT_EQ(NextStackLook(f), StackLook::Overlap);
  EXPECT_FALSE(RestackAfterOverlap(LookFound(), due));
  f.NowMs = due + 50;
  EXPECT_EQ(NextStackLook(f), StackLook::Nothing);
  // A new foreground is looked at, and only on the pass that reads it.
  f.Foreground = kStandin;
  f.NowMs = due + 400;
  EXPECT_EQ(NextStackLook(f), StackLook::Foreground);
  EXPECT_TRUE(RestackAfterForeground(true, f.NowMs));
  f.NowMs += 50;
  EXPECT_EQ(NextStackLook(f), StackLook::Nothing);
  // A look that finds a window before the budget allows an answer makes it due, with no other look.
  f.Foreground = kBeside;
  f.NowMs += 50;
  EXPECT_EQ(NextStackLook(f), StackLook::Foreground);
  EXPECT_FALSE(RestackAfterForeground(true, f.NowMs));
  const uint64_t answer_due = due + 400 + kRestackBudgetMs;
  f.NowMs = answer_due - 1;
  EXPECT_EQ(NextStackLook(f), StackLook::Nothing);
  f.NowMs = answer_due;
  EXPECT_EQ(NextStackLook(f), StackLook::Restack);
  EXPECT_EQ(CoverRestack.Restacks, 4u);
}

// A cockpit at rest: the simulator's window under the cover (a normal window, after the cover in
// Win32's order), overlapping it, active or not, nothing touched for a minute. Only Wine's own
// stacking can show that window over the cover, and there the first look answers it once.
TEST(CoverRestack, ACockpitAtRestRestacksNoMoreAfterItsFirstSeconds) {
  const OtherWindow simulator{false, false};
  const struct {
    ScreenStacking stacking;
    const char* name;
  } desktops[] = {{ScreenStacking::Win32Order, "Windows"},
                  {ScreenStacking::WindowManager, "Wine under a window manager"},
                  {ScreenStacking::WineOwn, "Wine's own stacking"}};
  for (const auto& d : desktops) {
    for (uint64_t foreground : {kCover, kStandin}) {
      SCOPED_TRACE(testing::Message() << d.name << (foreground == kStandin ? ", the simulator's window active" : ""));
      const bool may = MayLieOverCover(d.stacking, simulator);
      // The simulator's window takes the foreground a second after the show, as a click gives it; a
      // minute at rest follows.
      const std::vector<uint64_t> times =
          RestackTimes({{With(Fg(kCover), 0, may), 20}, {With(Fg(foreground, may), 0, may), 61000 / kPassMs}});
      std::vector<uint64_t> want = {1000, 1000 + kRestackFollowUpMs};  // the show's
      if (may && foreground == kStandin) want.insert(want.end(), {2000, 3000});  // the click, the first look
      if (may && foreground == kCover) want.push_back(2000);                      // the first look
      EXPECT_EQ(times, want);
    }
  }
}

TEST(CoverRestack, WhatMayLieOverTheCover) {
  const struct {
    ScreenStacking stacking;
    OtherWindow window;
    bool may;
  } cases[] = {
      // Windows: the screen is Win32's order.
      {ScreenStacking::Win32Order, {true, true}, true},
      {ScreenStacking::Win32Order, {true, false}, false},
      {ScreenStacking::Win32Order, {false, false}, false},
      // A window manager keeps the cover over every normal window, not over another top-most one.
      {ScreenStacking::WindowManager, {true, false}, true},
      {ScreenStacking::WindowManager, {true, true}, true},
      {ScreenStacking::WindowManager, {false, false}, false},
      // Wine's own stacking raises a window clicked or mapped, top-most or not.
      {ScreenStacking::WineOwn, {false, false}, true},
      {ScreenStacking::WineOwn, {true, false}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stacking " << static_cast<int>(c.stacking) << ", top-most " << c.window.TopMost
                                    << ", before the cover " << c.window.BeforeCover);
    EXPECT_EQ(MayLieOverCover(c.stacking, c.window), c.may);
  }
}

TEST(CoverRestack, ALookThatFindsAWindowBeforeTheCoverAnswersItEachTime) {
  CoverRestack = CoverRestackRecord();
  LookFound found;
  found.Over = true;
  found.Before = true;
  EXPECT_TRUE(RestackAfterOverlap(found, 1000));
  EXPECT_FALSE(RestackAfterOverlap(found, 1000 + kRestackBudgetMs - 1));  // due, within the budget
  EXPECT_NE(CoverRestack.DueAt, 0u);
  EXPECT_TRUE(RestackAfterOverlap(found, 3000));
}

TEST(CoverRestack, OutOfTheBandAndBackOnlyWhereActivationMayBeTakenAndNoGaugeShows) {
  const struct {
    bool wine, answer, other, top_most, overlaps;
    RestackWay way;
  } cases[] = {
      {false, true, true, false, false, RestackWay::StepAside},  // Windows: nothing takes activation
      {true, false, true, false, false, RestackWay::StepAside},  // a show's: the cover is meant to be active
      {true, true, false, false, false, RestackWay::StepAside},  // the cover or none active
      {true, true, true, false, false, RestackWay::OutAndIn},    // another window away from the cover active
      {true, true, true, true, true, RestackWay::OutAndIn},      // a top-most one over it active
      {true, true, true, false, true, RestackWay::StepAside},    // the window under the cover active
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wine << c.answer << c.other << c.top_most << c.overlaps);
    EXPECT_EQ(ChooseRestackWay(c.wine, c.answer, c.other, c.top_most, c.overlaps), c.way);
  }
}

}  // namespace
