// Opening and closing against real server processes: the handshake as the server logs it, the
// version limits, the two window classes, names already taken and the open counter.
#include <gtest/gtest.h>

#include "link/fsuipc_link.h"
#include "link/link_open.h"
#include "link/link_process.h"
#include "link/request_area.h"
#include "link_test_support.h"

namespace {

// The link is one per process, so a test that stops early on an ASSERT must not leave it open for
// the next: TearDown closes it on each way out, which relies on LinkClose doing no harm to a link
// already closed.
class LinkOpenTest : public ::testing::Test {
 protected:
  void SetUp() override { DeleteLinkAtomsOfThisId(); }
  void TearDown() override { LinkClose(); }
  LinkResult result_ = LinkResult(-1);
};

TEST_F(LinkOpenTest, OpenHandshakesOnceAndCloseGivesEverythingBack) {
  standin::Standin s;
  ASSERT_TRUE(s.Start(standin::ServeOnlyMe() + " --sim-version 0x1234"));
  // The counter runs on across the tests of a process, so they compare with the value read
  // beforehand, not with fixed numbers.
  const uint32_t counter = OpenCounter;
  ASSERT_TRUE(LinkOpen(0, &result_));
  EXPECT_EQ(result_, LinkOk);
  EXPECT_EQ(OpenCounter, counter + 1);
  EXPECT_EQ(FsuipcLink.ServerWindow, static_cast<void*>(s.Window));
  EXPECT_EQ(FsuipcLink.MessageId, RegisterWindowMessageA("FsasmLib:IPC"));
  EXPECT_EQ(FsuipcLink.ServerVersion, 0x19980005u);
  EXPECT_EQ(FsuipcLink.SimulatorVersion, 0x1234u) << "the tag is cleared";
  // An empty request area after the handshake: the next request starts at the front again.
  EXPECT_EQ(FsuipcLink.NextFree, FsuipcLink.View);
  const std::string name = MappingName(OpenCounter);
  EXPECT_EQ(GlobalFindAtomA(name.c_str()), FsuipcLink.MappingAtom);
  EXPECT_TRUE(MappingExists(name));

  const auto batches = s.Batches(GetCurrentProcessId());
  // A read takes 16 bytes and its data, so the two four-byte reads stand at 0 and 20. The two-byte
  // write at 40 takes 12 + 2, which puts the end at 54.
  ASSERT_EQ(batches.size(), 1u) << "both words came at once: one exchange";
  ASSERT_EQ(batches[0].Records.size(), 3u);
  EXPECT_EQ(batches[0].Records[0].Offset, 0x3304u);
  EXPECT_EQ(batches[0].Records[1].Position, 20u);
  EXPECT_EQ(batches[0].Records[1].Offset, 0x3308u);
  EXPECT_FALSE(batches[0].Records[2].Read);
  EXPECT_EQ(batches[0].Records[2].Position, 40u);
  EXPECT_EQ(batches[0].Records[2].Offset, 0x330Au);
  EXPECT_EQ(batches[0].Records[2].Data, "D207");
  EXPECT_EQ(batches[0].End, 54u);

  LinkClose();
  EXPECT_EQ(FsuipcLink.View, nullptr);
  EXPECT_EQ(FsuipcLink.ServerWindow, nullptr);
  EXPECT_EQ(FsuipcLink.MessageId, 0u);
  EXPECT_EQ(FsuipcLink.MappingAtom, 0u);
  EXPECT_EQ(FsuipcLink.Mapping, nullptr);
  EXPECT_FALSE(AtomExists(name));
  // The server lets go of our area once it sees the atom gone; then nothing holds the mapping.
  EXPECT_TRUE(wintest::WaitUntil([&] { return !MappingExists(name); }, 10000));
  // A second close in a row has nothing left to give back and must pass quietly.
  LinkClose();

  ASSERT_TRUE(LinkOpen(0, &result_)) << result_;
  EXPECT_EQ(OpenCounter, counter + 2) << "a reopen takes the next name";
  EXPECT_TRUE(AtomExists(MappingName(counter + 2)));
}

// The refused open must not disturb the open link: same counter, same view, and an exchange that
// still works afterwards.
TEST_F(LinkOpenTest, OpenOnAnOpenLinkLeavesItAlone) {
  standin::Standin s;
  ASSERT_TRUE(s.Start(standin::ServeOnlyMe()));
  ASSERT_TRUE(LinkOpen(0, &result_));
  const uint32_t counter = OpenCounter;
  uint8_t* view = FsuipcLink.View;
  EXPECT_FALSE(LinkOpen(0, &result_));
  EXPECT_EQ(result_, LinkAlreadyOpen);
  EXPECT_EQ(OpenCounter, counter);
  EXPECT_EQ(FsuipcLink.View, view);
  s.Send("power 9");
  // Starts at 0, so the 9 checked below can only have come from the server.
  uint8_t power = 0;
  ASSERT_TRUE(LinkRead(0x9000, 1, &power, &result_));
  ASSERT_TRUE(LinkProcess(&result_));
  EXPECT_EQ(power, 9);
}

// Needs a desktop without a window of either server class. The window is looked for before a
// number is taken, so waiting for a simulator uses up no names.
TEST_F(LinkOpenTest, NoServerWindowLeavesTheCounterAlone) {
  const uint32_t counter = OpenCounter;
  EXPECT_FALSE(LinkOpen(0, &result_));
  EXPECT_EQ(result_, LinkNoServerWindow);
  EXPECT_EQ(OpenCounter, counter);
  EXPECT_EQ(FsuipcLink.View, nullptr);
}

// The server version must be at least 0x19980005 and the tag exactly 0xFADE. A requested version
// of 0 takes any simulator, 0 included; another value must match, so 12 asked as 11 is a mismatch.
TEST_F(LinkOpenTest, AcceptanceAndSimulatorVersionTable) {
  standin::Standin s;
  ASSERT_TRUE(s.Start(standin::ServeOnlyMe()));
  struct Case {
    uint32_t server, tag, sim, requested;
    LinkResult expected;
  } cases[] = {
      {0x19980005, 0xFADE, 12, 0, LinkOk},
      {0x19980004, 0xFADE, 12, 0, LinkServerRejected},
      {0x80000000, 0xFADE, 12, 0, LinkOk},  // compared unsigned
      {0x19980005, 0xFADE, 0, 0, LinkOk},
      {0x19980005, 0x0000, 12, 0, LinkServerRejected},
      {0x19980005, 0xFADF, 12, 0, LinkServerRejected},
      {0x19980005, 0xFADE, 12, 12, LinkOk},
      {0x19980005, 0xFADE, 12, 11, LinkSimulatorMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.server << " " << c.tag << ":" << c.sim << " asked " << c.requested);
    s.Send("server-version " + std::to_string(c.server));
    s.Send("sim-tag " + std::to_string(c.tag));
    s.Send("sim-version " + std::to_string(c.sim));
    EXPECT_EQ(LinkOpen(c.requested, &result_), c.expected == LinkOk);
    EXPECT_EQ(result_, c.expected);
    if (c.expected == LinkOk) {
      EXPECT_EQ(FsuipcLink.SimulatorVersion, c.sim);
    } else {
      EXPECT_EQ(FsuipcLink.View, nullptr) << "a refused open is closed";
      // A refused attempt has already taken its number, so OpenCounter still names the atom it had
      // to delete.
      EXPECT_FALSE(AtomExists(MappingName(OpenCounter)));
    }
    // Without this the row after an accepted one would get LinkAlreadyOpen.
    LinkClose();
  }
}

// 1000 zero answers are far more than an open waits for, so it gives up after its fifth exchange.
// The later four hold just the two reads, 2 x 20 = 40 bytes.
TEST_F(LinkOpenTest, VersionsThatStayZeroCostFiveExchangesWithOneWrite) {
  standin::Standin s;
  ASSERT_TRUE(s.Start(standin::ServeOnlyMe() + " --zero-versions 1000"));
  EXPECT_FALSE(LinkOpen(0, &result_));
  EXPECT_EQ(result_, LinkServerRejected);
  auto batches = s.Batches(GetCurrentProcessId());
  ASSERT_EQ(batches.size(), 5u);
  EXPECT_EQ(batches[0].Records.size(), 3u);
  EXPECT_EQ(batches[0].End, 54u);
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(batches[i].Records.size(), 2u) << "only the first exchange writes the client version";
    EXPECT_EQ(batches[i].End, 40u);
  }

  // Versions that arrive late open the link on the exchange that brings them.
  s.Send("zero-versions 2");
  // Drops the five exchanges of the failed open, so the count below is this open's own: two
  // answered with zeros and a third with the versions.
  s.Send("log clear");
  ASSERT_TRUE(LinkOpen(0, &result_)) << result_;
  batches = s.Batches(GetCurrentProcessId());
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].Records.size(), 3u);
  EXPECT_EQ(batches[2].Records.size(), 2u);
}

// The same version limit holds for the fallback class, but the refusal has a code of its own, so a
// caller can tell which kind of server was too old.
TEST_F(LinkOpenTest, FallbackClassIsUsedAloneAndRejectsWithItsOwnCode) {
  standin::Standin fallback;
  ASSERT_TRUE(fallback.Start("--class FS98MAIN " + standin::ServeOnlyMe()));
  ASSERT_TRUE(LinkOpen(0, &result_)) << result_;
  EXPECT_EQ(FsuipcLink.ServerWindow, static_cast<void*>(fallback.Window));
  LinkClose();
  fallback.Send("server-version 0x19980004");
  EXPECT_FALSE(LinkOpen(0, &result_));
  EXPECT_EQ(result_, LinkFallbackServerRejected);
}

// Both servers are too old, so the result code tells which one was asked. The fallback's empty log
// shows that a refusal by the main class does not lead on to it.
TEST_F(LinkOpenTest, MainClassIsPreferredWhenBothExist) {
  standin::Standin fallback, main;
  ASSERT_TRUE(fallback.Start("--class FS98MAIN --server-version 0x19980004 " + standin::ServeOnlyMe()));
  ASSERT_TRUE(main.Start("--server-version 0x19980004 " + standin::ServeOnlyMe()));
  EXPECT_FALSE(LinkOpen(0, &result_));
  EXPECT_EQ(result_, LinkServerRejected);
  EXPECT_FALSE(main.Batches(GetCurrentProcessId()).empty());
  EXPECT_TRUE(fallback.Batches(GetCurrentProcessId()).empty());
}

TEST_F(LinkOpenTest, NameAlreadyTakenFailsAndTheNextAttemptUsesTheNextNumber) {
  standin::Standin s;
  ASSERT_TRUE(s.Start(standin::ServeOnlyMe()));
  const uint32_t counter = OpenCounter;
  const std::string taken = MappingName(counter + 1);
  // Takes the name the next open will use. Windows hands out a handle to an existing mapping
  // instead of failing, so the link has to notice that the object is not new.
  HANDLE squatter = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x8000, taken.c_str());
  ASSERT_NE(squatter, nullptr);
  EXPECT_FALSE(LinkOpen(0, &result_));
  EXPECT_EQ(result_, LinkNoMapping);
  EXPECT_EQ(FsuipcLink.Mapping, nullptr) << "the existing object's handle is closed";
  EXPECT_FALSE(AtomExists(taken));
  // The attempt ends before anything is sent to the server.
  EXPECT_TRUE(s.Batches(GetCurrentProcessId()).empty());

  ASSERT_TRUE(LinkOpen(0, &result_)) << result_;
  // The failed attempt used up counter + 1. If it gave the number back, each retry would meet the
  // same taken name for as long as its holder lives.
  EXPECT_EQ(OpenCounter, counter + 2);
  EXPECT_TRUE(AtomExists(MappingName(counter + 2)));
  // Held until here, so the second open succeeds while the first name is still taken.
  CloseHandle(squatter);
}

// The server answers the message with 0, so no versions are ever judged: the caller gets the
// exchange's own code, not LinkServerRejected, and the attempt is still cleaned up.
TEST_F(LinkOpenTest, RefusedHandshakePassesOnTheExchangeCode) {
  standin::Standin s;
  ASSERT_TRUE(s.Start(standin::ServeOnlyMe() + " --reply 0"));
  EXPECT_FALSE(LinkOpen(0, &result_));
  EXPECT_EQ(result_, LinkRequestRefused);
  EXPECT_EQ(FsuipcLink.View, nullptr);
  EXPECT_FALSE(AtomExists(MappingName(OpenCounter)));
}

}  // namespace
