// CoverTick and the two fades against recorded SetCoverAlpha / FetchWindowEvent / PreciseSleep
// calls and a snapshot the test scripts pass by pass (or mid-fade, from inside a step's wait).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cover/cover_state.h"
#include "fade_doubles.h"
#include "link/sim_snapshot.h"
#include "settings/settings.h"

namespace {

// The case tables fill this by position, so {1, 0, 255} is avionics 1, power 0 and dimmer 255.
struct Bytes {
  uint8_t avionics, power, dimmer;
};

// from..to inclusive, either direction.
std::vector<int> Ramp(int from, int to) {
  std::vector<int> v;
  // There is no loop condition because the end value must be pushed before the break. Ramp(255, 0)
  // gives 256 values, and equal ends give one.
  for (int a = from;; a += (to >= from ? 1 : -1)) {
    v.push_back(a);
    if (a == to) break;
  }
  return v;
}

std::vector<unsigned> Repeat(unsigned ms, size_t n) { return std::vector<unsigned>(n, ms); }

template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void SetSnapshot(Bytes b) {
  SimSnapshot.Avionics = b.avionics;
  SimSnapshot.Power = b.power;
  SimSnapshot.Dimmer = b.dimmer;
}

class CoverTickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This also clears on_sleep, which in the mid-fade test holds a reference to the case that set
    // it.
    Calls = FadeCalls{};
    SetDefaultSettings();
    SetSnapshot({0, 0, 0});
    // As start-up leaves it before the first pass.
    CoverState = {255, 255, 0, false};
  }
  void Pass(Bytes b) {
    SetSnapshot(b);
    CoverTick();
  }
};

struct PassCase {
  const char* name;
  uint8_t timer_on, timer_off;
  std::vector<Bytes> passes;
  std::vector<int> alphas;
  // One entry per timed fade step. A level set at once, by the dimmer rule or with a step time of
  // 0, adds an alpha but no sleep.
  std::vector<unsigned> sleeps;
  bool gauge_on_after;
};

TEST_F(CoverTickTest, AlphaFollowsPowerAndDimmerPassByPass) {
  const std::vector<PassCase> cases = {
      {"link not open on the first pass: stays opaque", 3, 1, {{0, 0, 0}}, {}, {}, false},
      {"power byte alone is not power", 3, 1, {{0, 1, 255}, {1, 0, 255}}, {}, {}, false},
      // At power-on the dimmer's level is the fade's end: nothing shows more of the gauge than the
      // fade has reached (the dimmer is not set first), and it is not set again on a later pass.
      {"first power-on without dimmer offset (dimmer 255 against 0 remembered): the fade from 255 alone",
       3, 1, {{0, 0, 0}, {1, 1, 255}, {1, 1, 255}}, Ramp(255, 0), Repeat(3, 256), true},
      {"dimmer 255 to 100 while on: 155 at once, no fade",
       3, 1, {{1, 1, 255}, {1, 1, 100}}, Ramp(255, 0) + std::vector<int>{155}, Repeat(3, 256), true},
      {"dimmer changed in a pass where avionics 1 becomes 2: at once, no fade",
       3, 1, {{1, 1, 255}, {2, 1, 100}}, Ramp(255, 0) + std::vector<int>{155}, Repeat(3, 256), true},
      {"power off fades from the dimmer level up to 255 with TimerOff",
       3, 1, {{1, 1, 255}, {1, 0, 255}}, Ramp(255, 0) + Ramp(0, 255), Repeat(3, 256) + Repeat(1, 256), false},
      {"dimmer changed while off: nothing until power-on, whose fade ends at it",
       3, 1, {{1, 1, 255}, {0, 1, 255}, {0, 1, 100}, {1, 1, 100}, {1, 1, 100}},
       Ramp(255, 0) + Ramp(0, 255) + Ramp(255, 155), Repeat(3, 256) + Repeat(1, 256) + Repeat(3, 101), true},
      // The off-fade runs from the alpha the cover shows, whatever the dimmer byte says as the power
      // goes: a shutdown that raises the dimmer in the same exchange must not light the gauge up.
      {"dimmer raised in the exchange that takes the power away: the off-fade from the level shown",
       3, 1, {{1, 1, 100}, {1, 0, 255}}, Ramp(255, 155) + Ramp(155, 255), Repeat(3, 101) + Repeat(1, 101), false},
      {"dimmer raised from 0 as the power goes: the gauge stays hidden, one step at 255",
       3, 1, {{1, 1, 0}, {0, 1, 255}}, {255, 255}, {3, 1}, false},
      {"dimmer lowered as the power goes: the off-fade from the level shown, not a jump to the new one",
       3, 1, {{1, 1, 255}, {0, 1, 100}}, Ramp(255, 0) + Ramp(0, 255), Repeat(3, 256) + Repeat(1, 256), false},
      {"dimmer raised as the power goes, TimerOff 0: opaque at once",
       3, 0, {{1, 1, 100}, {1, 0, 255}}, Ramp(255, 155) + std::vector<int>{255}, Repeat(3, 101), false},
      {"dimmer 0: each fade is one step at 255", 3, 1, {{1, 1, 0}, {0, 0, 0}}, {255, 255}, {3, 1}, false},
      {"step times 0 set the end level at once, once", 0, 0, {{1, 1, 200}, {0, 1, 200}}, {55, 255}, {}, false},
      {"TimerOn 0 after a dimmer changed while off: the new level once",
       0, 0, {{1, 1, 200}, {0, 1, 200}, {0, 1, 100}, {1, 1, 100}}, {55, 255, 155}, {}, true},
      {"a first pass that reads 255 and 255, the pair remembered at start: the fades as at any power-on and off",
       3, 1, {{255, 255, 255}, {0, 255, 255}}, Ramp(255, 0) + Ramp(0, 255), Repeat(3, 256) + Repeat(1, 256), false},
      {"avionics 1 to 2 while powered changes nothing",
       3, 1, {{1, 1, 255}, {2, 1, 255}, {2, 9, 255}}, Ramp(255, 0), Repeat(3, 256), true},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Settings.TimerOn = c.timer_on;
    Settings.TimerOff = c.timer_off;
    for (Bytes b : c.passes) Pass(b);
    EXPECT_EQ(Calls.alphas, c.alphas);
    EXPECT_EQ(Calls.sleeps, c.sleeps);
    EXPECT_EQ(CoverState.GaugeIsOn, c.gauge_on_after);
  }
}

struct MidFadeCase {
  const char* name;
  uint8_t dimmer;       // at power-on
  size_t after_sleeps;  // the changes are made inside this step's wait (1 = the first step)
  int new_power;        // -1: left as it is
  int new_dimmer;       // -1: left as it is
  std::vector<int> alphas;  // over the power-on pass and one more pass with the same bytes
};

TEST_F(CoverTickTest, SnapshotChangesDuringAnOnFade) {
  const std::vector<MidFadeCase> cases = {
      {"dimmer lowered: the fade ends at the new level; the next pass's dimmer rule sets it again", 255, 10,
       -1, 200, Ramp(255, 55) + std::vector<int>{55}},
      {"dimmer raised: the fade runs on to the new end", 100, 10, -1, 255, Ramp(255, 0) + std::vector<int>{0}},
      {"end moved above the counter: the fade stops at once", 255, 200, -1, 50,
       Ramp(255, 56) + std::vector<int>{205}},
      {"power lost: the on-fade runs to its end, the off-fade follows on the next pass", 255, 5, 0, -1,
       Ramp(255, 0) + Ramp(0, 255)},
      {"power lost and the end moved above the counter: the off-fade from where the on-fade stopped", 255, 200,
       0, 50, Ramp(255, 56) + Ramp(56, 255)},
  };
  for (const MidFadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Calls.on_sleep = [&c] {
      if (Calls.sleeps.size() != c.after_sleeps) return;
      if (c.new_power >= 0) SimSnapshot.Power = static_cast<uint8_t>(c.new_power);
      if (c.new_dimmer >= 0) SimSnapshot.Dimmer = static_cast<uint8_t>(c.new_dimmer);
    };
    Pass({1, 1, c.dimmer});
    CoverTick();
    EXPECT_EQ(Calls.alphas, c.alphas);
  }
}

TEST_F(CoverTickTest, EachFadeStepDrainsAndDropsEveryPendingEventThenWaits) {
  Calls.pending_events = {516, 16, 3};
  Calls.on_sleep = [] {
    if (Calls.sleeps.size() == 1) Calls.pending_events.push_back(5);  // arrives during the first wait
  };
  Pass({1, 1, 1});  // on level 254: two steps
  const std::vector<std::string> expected = {
      "alpha 255", "event 516", "event 16", "event 3", "event 0", "sleep 3",
      "alpha 254", "event 5",   "event 0",  "sleep 3",
  };
  EXPECT_EQ(Calls.sequence, expected);
}

}  // namespace
