// Long run: the stand-in's power and dimmer bytes change at random intervals of 0.2 to 3 s for
// about ten minutes (OMBRIVO_SOAK_SECONDS). After every settle the cover must stand where the
// bytes say (255 unpowered, 255 - dimmer powered), and Ombrivo's memory and handles must not grow.
// Run by scripts/long soak, never by ctest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "link_fault_fixture.h"

namespace faults {
namespace {

// Growth allowed from the first settle to the last: the system's own caches, not a leak per change.
constexpr SIZE_T kMemorySlack = 1536 * 1024;

// A dimmer that moves down and back within one on-fade may leave the cover where the fade stopped
// (the rules read the bound afresh each step, and apply a dimmer change only when it differs from
// the last one applied). Only the bytes are seen from here, so the dimmer is left alone while an
// on-fade may run: the default 3 ms steps take under a second, an off-fade before them a quarter.
constexpr ULONGLONG kOnFadeQuietMs = 2000;

TEST_F(LinkFaultTest, PowerAndDimmerChangingAtRandomForMinutes) {
  int seconds = 600;
  if (const char* env = std::getenv("OMBRIVO_SOAK_SECONDS")) seconds = std::atoi(env);
  const unsigned seed = GetTickCount();
  std::mt19937 random(seed);
  std::printf("soak: %d s, seed %u\n", seconds, seed);

  SimBytes bytes{1, 1, 128};
  StartStandin(bytes);
  ExpectFollowing(bytes);
  // One full off and on before the figures are taken, so first-use allocations are behind us.
  SetBytes({0, 1, 128});
  ASSERT_TRUE(ombrivo_.WaitAlpha(255));
  SetBytes(bytes);
  ASSERT_TRUE(ombrivo_.WaitAlpha(bytes.Alpha()));
  ASSERT_EQ(ombrivo_.WaitSteadyAlpha(300, 10000), bytes.Alpha());
  const Holdings before = Now();

  std::uniform_int_distribution<DWORD> interval_ms(200, 3000);
  std::uniform_int_distribution<int> burst_length(1, 4), what(0, 3), dimmer(0, 255);
  ULONGLONG powered_at = GetTickCount64();
  int changes = 0, settles = 0, on_fades = 0, off_fades = 0;
  ULONGLONG longest_settle = 0;
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  while (GetTickCount64() < end && !HasFailure()) {
    const int burst = burst_length(random);
    for (int b = 0; b < burst; ++b) {
      wintest::PumpMessages(interval_ms(random));
      const bool was_powered = bytes.Avionics && bytes.Power;
      int choice = what(random);
      if (choice >= 2 && was_powered && GetTickCount64() - powered_at < kOnFadeQuietMs) choice = choice & 1;
      if (choice == 0) {
        bytes.Avionics = !bytes.Avionics;
        ASSERT_EQ(Send("avionics " + std::to_string(bytes.Avionics)), "ok");
      } else if (choice == 1) {
        bytes.Power = !bytes.Power;
        ASSERT_EQ(Send("power " + std::to_string(bytes.Power)), "ok");
      } else {
        bytes.Dimmer = dimmer(random);
        ASSERT_EQ(Send("dimmer " + std::to_string(bytes.Dimmer)), "ok");
      }
      const bool powered = bytes.Avionics && bytes.Power;
      if (powered && !was_powered) {
        powered_at = GetTickCount64();
        ++on_fades;
      }
      off_fades += was_powered && !powered;
      ++changes;
    }
    const ULONGLONG settle_from = GetTickCount64();
    EXPECT_TRUE(ombrivo_.WaitAlpha(bytes.Alpha(), 15000))
        << "bytes " << bytes.Avionics << " " << bytes.Power << " " << bytes.Dimmer << ": alpha " << ombrivo_.Alpha()
        << " after change " << changes;
    EXPECT_EQ(ombrivo_.WaitSteadyAlpha(300, 10000), bytes.Alpha()) << "after change " << changes;
    EXPECT_TRUE(ombrivo_.ShowsConnected());
    longest_settle = std::max(longest_settle, GetTickCount64() - settle_from);
    ++settles;
  }

  const Holdings after = Now();
  std::printf(
      "soak: %d changes, %d settles checked, %d power-ons, %d power-offs, longest settle %llu ms\n"
      "soak: working set %llu -> %llu KiB, private %llu -> %llu KiB, handles %lu -> %lu\n",
      changes, settles, on_fades, off_fades, longest_settle, KiB(before.WorkingSet), KiB(after.WorkingSet),
      KiB(before.PrivateBytes), KiB(after.PrivateBytes), before.Handles, after.Handles);
  EXPECT_LE(after.PrivateBytes, before.PrivateBytes + kMemorySlack);
  EXPECT_LE(after.WorkingSet, before.WorkingSet + kMemorySlack);
  ExpectNoGrowth(before, "after the soak");
  ExpectOnlyCurrentLink();
}

}  // namespace
}  // namespace faults
