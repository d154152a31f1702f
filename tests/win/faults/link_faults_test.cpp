// Ombrivo.exe against a server that dies, refuses, rewrites the records it was given, comes late,
// or comes and goes again and again. The link must always come back and give back what it took.
#include <gtest/gtest.h>

#include <cstdlib>

#include "link_fault_fixture.h"

namespace faults {
namespace {

const SimBytes kOn{1, 1, 100};
const SimBytes kOnDim{1, 1, 30};
const SimBytes kOff{0, 1, 30};

// How long a fault is watched for a change that must not come: several polls and passes.
constexpr DWORD kNoChangeWatchMs = 700;

TEST_F(LinkFaultTest, StandinKilledInTheMiddleOfAnExchange) {
  StartStandin(kOn);
  ExpectFollowing(kOn);
  ExpectOnlyCurrentLink();
  const Holdings before = Now();

  // Every message now waits in the server, so the kill lands while Ombrivo waits for an answer.
  ASSERT_EQ(Send("hang 400"), "ok");
  wintest::PumpMessages(250);
  standin_.reset();

  EXPECT_TRUE(ombrivo_.WaitConnected(false));
  EXPECT_EQ(ombrivo_.Alpha(), kOn.Alpha()) << "a lost link leaves the cover as it was";
  ExpectNoLink();

  StartStandin(kOff);
  ExpectFollowing(kOff);
  ExpectOnlyCurrentLink();
  ExpectNoGrowth(before, "after the kill and the reconnect");
  ExpectCleanExit();
}

TEST_F(LinkFaultTest, RefusedRepliesCloseTheLinkUntilTheServerServesAgain) {
  StartStandin(kOn);
  ExpectFollowing(kOn);
  const Holdings before = Now();

  SimBytes shown = kOn;
  for (const char* refusal : {"0", "2"}) {
    SCOPED_TRACE(std::string("reply ") + refusal);
    ASSERT_EQ(Send(std::string("reply ") + refusal), "ok");
    EXPECT_TRUE(ombrivo_.WaitConnected(false));
    // Refused opens are retried every second; what the server holds meanwhile never reaches the cover.
    const SimBytes next = shown.Dimmer == kOn.Dimmer ? kOnDim : kOn;
    SetBytes(next);
    EXPECT_FALSE(wintest::WaitUntil([&] { return ombrivo_.Alpha() != shown.Alpha(); }, kNoChangeWatchMs));
    EXPECT_FALSE(ombrivo_.ShowsConnected());
    ExpectAtMostAnOpenUnderWay();

    ASSERT_EQ(Send("reply 1"), "ok");
    ExpectFollowing(next);
    ExpectOnlyCurrentLink();
    shown = next;
  }
  ExpectNoGrowth(before, "after two refusals");
  ExpectCleanExit();
}

// A server that hands back a record with another identifier or size ends the answer walk there:
// the reads before it still land, the rest do not, and the link stays open.
TEST_F(LinkFaultTest, RewrittenRecordsStopTheAnswersThereAndTheLinkStaysOpen) {
  StartStandin(kOn);
  ExpectFollowing(kOn);
  const Holdings before = Now();

  struct Case {
    const char* Rewrite;  // corrupt <id|size> <record> <value>
    SimBytes Ignored;     // a change behind the rewritten record: not seen while it lasts
    SimBytes Seen;        // a change in front of it: seen at once
  } cases[] = {
      // Record 0 is the avionics read: nothing lands.
      {"id 0 7", {0, 1, 100}, {1, 1, 100}},
      {"size 0 4294967295", {0, 1, 100}, {1, 1, 100}},
      // Record 1 is the power read: the avionics byte still lands.
      {"size 1 2", {1, 0, 100}, {0, 0, 100}},
      {"id 1 2", {1, 0, 100}, {0, 0, 100}},
      // Record 2 is the dimmer read: avionics and power still land.
      {"size 2 0", {1, 1, 10}, {0, 1, 10}},
      {"id 2 2", {1, 1, 10}, {0, 1, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rewrite);
    SetBytes(kOn);
    ExpectFollowing(kOn);
    ASSERT_EQ(Send(std::string("corrupt ") + c.Rewrite), "ok");
    SetBytes(c.Ignored);
    EXPECT_FALSE(wintest::WaitUntil([&] { return ombrivo_.Alpha() != kOn.Alpha(); }, kNoChangeWatchMs))
        << "alpha " << ombrivo_.Alpha();
    if (c.Seen.Alpha() != kOn.Alpha()) {
      SetBytes(c.Seen);
      EXPECT_TRUE(ombrivo_.WaitSettledAt(c.Seen.Alpha(), 10000)) << "alpha " << ombrivo_.Alpha();
    }
    EXPECT_TRUE(ombrivo_.ShowsConnected());
    ASSERT_EQ(Send("corrupt off"), "ok");
    SetBytes(c.Ignored);
    ExpectFollowing(c.Ignored);
    ExpectOnlyCurrentLink();
  }
  ExpectNoGrowth(before, "after the rewrites");
  ExpectCleanExit();
}

TEST_F(LinkFaultTest, OmbrivoStartedBeforeTheStandin) {
  // No server yet: the title says so, the cover stays opaque, and no attempt got far enough to take a name.
  EXPECT_TRUE(ombrivo_.WaitConnected(false));
  EXPECT_FALSE(wintest::WaitUntil([&] { return ombrivo_.ShowsConnected(); }, 2500));
  EXPECT_EQ(ombrivo_.Alpha(), 255);
  ExpectNoLink();

  StartStandin(kOn);
  ExpectFollowing(kOn);
  EXPECT_EQ(LiveNames(), std::vector<uint32_t>{1}) << "the first name a process takes carries 1";
  ExpectCleanExit();
}

// A client that dies cannot delete its atom; the server must still let go of its shared memory.
TEST_F(LinkFaultTest, OmbrivoKilledLeavesNoSharedMemoryBehind) {
  StartStandin(kOn);
  ExpectFollowing(kOn);
  const std::vector<uint32_t> live = LiveNames();
  ASSERT_EQ(live.size(), 1u);
  const std::string name = LinkName(ombrivo_.Process.pid, live[0]);
  ombrivo_.Process.Kill();
  const auto mapping_alive = [&] {
    HANDLE m = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
    if (m) CloseHandle(m);
    return m != nullptr;
  };
  EXPECT_TRUE(wintest::WaitUntil([&] { return !mapping_alive(); }, 15000)) << name;
  // The atom outlives its process; take it away so that nothing later trips over it.
  if (ATOM atom = GlobalFindAtomA(name.c_str())) GlobalDeleteAtom(atom);
}

// OMBRIVO_RESTARTS sets the count (5 by default; scripts/long runs 100).
TEST_F(LinkFaultTest, StandinRestartedAgainAndAgain) {
  int restarts = 5;
  if (const char* env = std::getenv("OMBRIVO_RESTARTS")) restarts = std::atoi(env);
  StartStandin(kOn);
  ExpectFollowing(kOn);
  const Holdings before = Now();

  const SimBytes rounds[] = {kOff, kOnDim, kOn, {1, 0, 200}, {1, 1, 255}, {1, 1, 0}};
  for (int i = 0; i < restarts; ++i) {
    SCOPED_TRACE("restart " + std::to_string(i + 1));
    // Half the time the server closes its window, half the time it is killed outright.
    if (i % 2 == 0)
      ASSERT_TRUE(standin_->Vanish());
    else
      standin_.reset();
    ASSERT_TRUE(ombrivo_.WaitConnected(false));
    ExpectNoLink();
    const SimBytes& bytes = rounds[i % (sizeof rounds / sizeof rounds[0])];
    StartStandin(bytes);
    ExpectFollowing(bytes);
    ExpectOnlyCurrentLink();
    if (HasFailure()) break;
  }
  const Holdings after = Now();
  std::printf("%d restarts: working set %llu -> %llu KiB, private %llu -> %llu KiB, newest name %u\n", restarts,
              KiB(before.WorkingSet), KiB(after.WorkingSet), KiB(before.PrivateBytes),
              KiB(after.PrivateBytes), newest_seen_);
  ExpectNoGrowth(before, "after the restarts");
  ExpectCleanExit();
}

}  // namespace
}  // namespace faults
