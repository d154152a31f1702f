// Ombrivo.exe and the stand-in together: the link comes up whenever a server appears, the poll
// batch has the agreed shape, the cover follows power and dimmer, a lost server is noticed and a
// returning one is used, and nothing of the link outlives the program.
#include <gtest/gtest.h>

#include "link_names.h"
#include "ombrivo_process.h"
#include "standin_driver.h"

namespace {

using wintest::kTitleConnected;
using wintest::kTitleNotConnected;

constexpr const char* kDimmerIni =
    "[system]\r\nTimerOn = 1\r\nTimerOff = 1\r\nOffsetDimmer = $66C0\r\n";

// Needs the pid, so Ombrivo has to be started before its server. Other processes that look for a
// server get no answer from this one.
std::string ServeOnly(const wintest::OmbrivoProcess& ombrivo) { return "--only-pid " + std::to_string(ombrivo.Process.pid); }

TEST(LinkEndToEnd, ConnectsWhenTheServerStartsLaterAndPollsTwoReadsWithoutDimmer) {
  wintest::OmbrivoProcess ombrivo;
  ASSERT_TRUE(ombrivo.Start(""));
  EXPECT_TRUE(ombrivo.WaitTitle(kTitleNotConnected));
  wintest::PumpMessages(1500);  // a few connect attempts with nobody to answer
  EXPECT_EQ(ombrivo.Title(), kTitleNotConnected);

  standin::Standin server;
  ASSERT_TRUE(server.Start(ServeOnly(ombrivo)));
  ASSERT_TRUE(ombrivo.WaitTitle(kTitleConnected)) << ombrivo.Title();
  std::vector<standin::LoggedBatch> batches;
  // Each try fetches the log anew and leaves it in batches for the checks below. With the
  // handshake as the first batch, three or more mean that the last one is a poll.
  ASSERT_TRUE(wintest::WaitUntil([&] { return (batches = server.Batches(ombrivo.Process.pid)).size() >= 3; }, 10000));
  EXPECT_EQ(batches[0].End, 54u) << "the handshake comes first";
  const standin::LoggedBatch& poll = batches.back();
  ASSERT_EQ(poll.Records.size(), 2u);
  EXPECT_EQ(poll.Records[0].Offset, 0x2E80u);
  EXPECT_EQ(poll.Records[1].Position, 17u);
  EXPECT_EQ(poll.Records[1].Offset, 0x9000u);
  // Two one-byte reads of 16 + 1 bytes each: 2 x 17 = 34.
  EXPECT_EQ(poll.End, 34u);
  EXPECT_EQ(ombrivo.Alpha(), 255);
  EXPECT_TRUE(ombrivo.Close());
}

// With power on, the alpha is 255 less the dimmer: 100 gives 155 and 200 gives 55. Without power
// the cover is opaque whatever the dimmer says.
TEST(LinkEndToEnd, CoverFollowsPowerAndDimmer) {
  wintest::OmbrivoProcess ombrivo;
  ASSERT_TRUE(ombrivo.Start(kDimmerIni));
  standin::Standin server;
  ASSERT_TRUE(server.Start(ServeOnly(ombrivo) + " --dimmer-offset 0x66C0 --dimmer 100"));
  ASSERT_TRUE(ombrivo.WaitTitle(kTitleConnected)) << ombrivo.Title();
  std::vector<standin::LoggedBatch> batches;
  ASSERT_TRUE(wintest::WaitUntil([&] { return (batches = server.Batches(ombrivo.Process.pid)).size() >= 3; }, 10000));
  const standin::LoggedBatch& poll = batches.back();
  ASSERT_EQ(poll.Records.size(), 3u);
  EXPECT_EQ(poll.Records[2].Position, 34u);
  EXPECT_EQ(poll.Records[2].Offset, 0x66C0u);
  EXPECT_EQ(poll.End, 51u);
  // The dimmer already stands at 100, but with the power still off it has no effect.
  EXPECT_EQ(ombrivo.Alpha(), 255);

  server.Send("avionics 1");
  EXPECT_EQ(server.Send("power 1"), "ok");
  EXPECT_TRUE(ombrivo.WaitAlpha(155)) << ombrivo.Alpha();
  server.Send("dimmer 200");
  EXPECT_TRUE(ombrivo.WaitAlpha(55)) << ombrivo.Alpha();
  server.Send("power 0");
  EXPECT_TRUE(ombrivo.WaitAlpha(255)) << ombrivo.Alpha();
  EXPECT_TRUE(ombrivo.Close());
}

// No dimmer offset is set, so the dimmer counts as 255 and a powered panel has alpha 255 - 255 =
// 0.
TEST(LinkEndToEnd, LostServerIsShownAndAReturningOneIsUsed) {
  wintest::OmbrivoProcess ombrivo;
  ASSERT_TRUE(ombrivo.Start("[system]\r\nTimerOn = 1\r\nTimerOff = 1\r\n"));
  {
    standin::Standin server;
    ASSERT_TRUE(server.Start(ServeOnly(ombrivo) + " --avionics 1 --power 1"));
    ASSERT_TRUE(ombrivo.WaitTitle(kTitleConnected)) << ombrivo.Title();
    ASSERT_TRUE(ombrivo.WaitAlpha(0)) << ombrivo.Alpha();
    ASSERT_TRUE(server.Vanish());
  }
  EXPECT_TRUE(ombrivo.WaitTitle(kTitleNotConnected)) << ombrivo.Title();
  EXPECT_EQ(ombrivo.Alpha(), 0) << "the cover keeps its state while the link is down";

  standin::Standin again;
  // Power is off this time, so the change from 0 to 255 proves that the new server's bytes are
  // used and not the kept ones.
  ASSERT_TRUE(again.Start(ServeOnly(ombrivo) + " --avionics 1 --power 0"));
  EXPECT_TRUE(ombrivo.WaitTitle(kTitleConnected)) << ombrivo.Title();
  EXPECT_TRUE(ombrivo.WaitAlpha(255)) << ombrivo.Alpha();
  EXPECT_TRUE(ombrivo.Close());
}

TEST(LinkEndToEnd, TheSharedMemoryAtomIsGoneAfterExit) {
  wintest::OmbrivoProcess ombrivo;
  ASSERT_TRUE(ombrivo.Start(""));
  standin::Standin server;
  ASSERT_TRUE(server.Start(ServeOnly(ombrivo)));
  ASSERT_TRUE(ombrivo.WaitTitle(kTitleConnected)) << ombrivo.Title();
  // Global atoms are visible to other processes and outlive the one that added them, so the same
  // search works before and after the exit. Sixteen numbers are plenty, as attempts without a
  // server window take none.
  auto live_names = [&] {
    std::vector<std::string> names;
    for (unsigned counter = 1; counter <= 16; ++counter) {
      const std::string name = wintest::LinkName(ombrivo.Process.pid, counter);
      if (wintest::LinkAtomExists(name)) names.push_back(name);
    }
    return names;
  };
  // Exactly one: an earlier attempt that failed must have deleted its own atom.
  EXPECT_EQ(live_names().size(), 1u) << "the open link's atom, seen from here";
  EXPECT_TRUE(ombrivo.Close());
  const std::vector<std::string> left = live_names();
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(left.empty()) << "after the exit the atom " << left.front() << " is still there";
}

}  // namespace
