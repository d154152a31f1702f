// The two workers in this process against a stand-in: what PollWorker sends and where the answers
// land, a server that goes away and comes back, and closing the link on the way out.
// The workers never end, so each test needs a process of its own (as ctest runs them).
#include <gtest/gtest.h>

#include "link/fsuipc_link.h"
#include "link/link_workers_win32.h"
#include "link/sim_snapshot.h"
#include "link_test_support.h"

namespace {

DWORD WINAPI TryLinkMutex(LPVOID) { return TryEnterCriticalSection(&LinkMutex) ? 1 : 0; }

HANDLE LockHeld = CreateEventA(nullptr, TRUE, FALSE, nullptr);
HANDLE LockRelease = CreateEventA(nullptr, TRUE, FALSE, nullptr);

DWORD WINAPI HoldLinkMutex(LPVOID) {
  EnterCriticalSection(&LinkMutex);
  SetEvent(LockHeld);
  WaitForSingleObject(LockRelease, INFINITE);
  LeaveCriticalSection(&LinkMutex);
  return 0;
}

class WorkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool started_in_this_process = false;
    if (started_in_this_process) GTEST_SKIP() << "the workers of an earlier test still run; run one test per process";
    started_in_this_process = true;
    DeleteLinkAtomsOfThisId();
  }
  // The workers still run, and the link is still open in most tests.
  void TearDown() override { DeleteLinkAtomsOfThisId(); }

  // Starts both workers the way the program does: ConnectWorker at once, PollWorker once connected.
  void StartWorkers() {
    CreateLinkMutex();
    ASSERT_NE(CreateThread(nullptr, 4096, ConnectWorker, nullptr, 0, nullptr), nullptr);
    ASSERT_TRUE(WaitConnected(1));
    // PollWorker reads its argument when it starts; a static outlives any test.
    static PollOffsets offsets;
    offsets = MakePollOffsets(power_offset_, dimmer_offset_);
    ASSERT_NE(CreateThread(nullptr, 4096, PollWorker, &offsets, 0, nullptr), nullptr);
  }
  static bool WaitConnected(uint8_t value) {
    return wintest::WaitUntil([&] { return SimSnapshot.Connected.load() == value; }, 20000);
  }
  static bool WaitBytes(uint8_t avionics, uint8_t power, uint8_t dimmer) {
    return wintest::WaitUntil(
        [&] {
          return SimSnapshot.Avionics.load() == avionics && SimSnapshot.Power.load() == power &&
                 SimSnapshot.Dimmer.load() == dimmer;
        },
        10000);
  }
  standin::LoggedBatch LastPoll() {
    auto batches = standin_.Batches(GetCurrentProcessId());
    return batches.empty() ? standin::LoggedBatch{} : batches.back();
  }

  standin::Standin standin_;
  // The offsets as the settings give them, signed 64-bit.
  int64_t power_offset_ = 0x9000;
  int64_t dimmer_offset_ = 0;
};

TEST_F(WorkersTest, PollSendsThreeReadsAndTheAnswersLandInTheSnapshot) {
  dimmer_offset_ = 0x1234;
  ASSERT_TRUE(standin_.Start(standin::ServeOnlyMe() + " --dimmer-offset 0x1234"));
  StartWorkers();
  standin_.Send("avionics 1");
  standin_.Send("power 1");
  standin_.Send("dimmer 100");
  ASSERT_TRUE(WaitBytes(1, 1, 100));
  const standin::LoggedBatch poll = LastPoll();
  ASSERT_EQ(poll.Records.size(), 3u);
  const uint32_t offsets[] = {0x2E80, 0x9000, 0x1234};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(poll.Records[i].Position, 17 * i);
    EXPECT_EQ(poll.Records[i].Offset, offsets[i]);
    EXPECT_EQ(poll.Records[i].Size, 1u);
  }
  EXPECT_EQ(poll.End, 51u);
  standin_.Send("power 0");
  ASSERT_TRUE(WaitBytes(1, 0, 100));
}

TEST_F(WorkersTest, WithoutDimmerOffsetTwoReadsAndTheDimmerIs255) {
  ASSERT_TRUE(standin_.Start(standin::ServeOnlyMe() + " --power 1"));
  EXPECT_EQ(SimSnapshot.Dimmer.load(), 0);
  StartWorkers();
  ASSERT_TRUE(WaitBytes(0, 1, 255));
  const standin::LoggedBatch poll = LastPoll();
  ASSERT_EQ(poll.Records.size(), 2u);
  EXPECT_EQ(poll.Records[1].Offset, 0x9000u);
  EXPECT_EQ(poll.End, 34u);
}

TEST_F(WorkersTest, OnlyTheLow32BitsOfTheOffsetsAreSent) {
  power_offset_ = 0x100009000ll;
  dimmer_offset_ = 0x100000000ll;  // non-zero, low half 0: a read at offset 0
  ASSERT_TRUE(standin_.Start(standin::ServeOnlyMe() + " --power 4 --set 0 33"));
  StartWorkers();
  ASSERT_TRUE(WaitBytes(0, 4, 33));
  const standin::LoggedBatch poll = LastPoll();
  ASSERT_EQ(poll.Records.size(), 3u);
  EXPECT_EQ(poll.Records[1].Offset, 0x9000u);
  EXPECT_EQ(poll.Records[2].Offset, 0u);
}

TEST_F(WorkersTest, LostServerClosesTheLinkAndAReturningOneIsPolledAgain) {
  ASSERT_TRUE(standin_.Start(standin::ServeOnlyMe() + " --avionics 1 --power 1"));
  StartWorkers();
  ASSERT_TRUE(WaitBytes(1, 1, 255));
  const std::string first_name = MappingName(OpenCounter);
  ASSERT_TRUE(standin_.Vanish());
  ASSERT_TRUE(WaitConnected(0));
  EXPECT_EQ(SimSnapshot.Avionics.load(), 1) << "the bytes keep their last values";
  EXPECT_EQ(SimSnapshot.Power.load(), 1);
  EXPECT_FALSE(AtomExists(first_name));

  standin::Standin again;
  ASSERT_TRUE(again.Start(standin::ServeOnlyMe() + " --avionics 1 --power 0"));
  ASSERT_TRUE(WaitConnected(1));
  ASSERT_TRUE(WaitBytes(1, 0, 255)) << "the same PollWorker reads again";
}

TEST_F(WorkersTest, CloseAtExitGivesTheAtomBackAndKeepsTheLinkClosed) {
  ASSERT_TRUE(standin_.Start(standin::ServeOnlyMe()));
  StartWorkers();
  const std::string name = MappingName(OpenCounter);
  ASSERT_TRUE(AtomExists(name));
  CloseLinkAtExit();
  EXPECT_FALSE(AtomExists(name));
  EXPECT_EQ(SimSnapshot.Connected.load(), 0);
  // The lock stays taken, so ConnectWorker cannot open the link again before the process ends.
  HANDLE probe = CreateThread(nullptr, 0, TryLinkMutex, nullptr, 0, nullptr);
  ASSERT_NE(probe, nullptr);
  ASSERT_EQ(WaitForSingleObject(probe, 10000), WAIT_OBJECT_0);
  DWORD got_lock = 2;
  GetExitCodeThread(probe, &got_lock);
  EXPECT_EQ(got_lock, 0u);
  wintest::PumpMessages(1500);
  EXPECT_FALSE(AtomExists(MappingName(OpenCounter)));
}

TEST_F(WorkersTest, CloseAtExitGivesUpOnABusyLock) {
  ASSERT_TRUE(standin_.Start(standin::ServeOnlyMe()));
  StartWorkers();
  const std::string name = MappingName(OpenCounter);
  HANDLE holder = CreateThread(nullptr, 0, HoldLinkMutex, nullptr, 0, nullptr);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(WaitForSingleObject(LockHeld, 10000), WAIT_OBJECT_0);
  CloseLinkAtExit();  // returns although the lock is held
  EXPECT_NE(FsuipcLink.View, nullptr) << "without the lock the link is left as it is";
  EXPECT_TRUE(AtomExists(name));
  SetEvent(LockRelease);
  WaitForSingleObject(holder, 10000);
}

}  // namespace
