// The real Ombrivo.exe against stand-in processes that fail in various ways. Each test runs one
// Ombrivo with a dimmer offset, and a stand-in that serves only that Ombrivo; after every fault the
// link must come back, the cover must follow the bytes again, and nothing the link took may be left.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "link_names.h"
#include "ombrivo_process.h"
#include "process_holdings.h"
#include "standin_driver.h"

namespace faults {

using wintest::IniText;
using wintest::LinkName;
using wintest::LinkNameBound;
using wintest::LiveLinkNames;
using wintest::OmbrivoProcess;

inline constexpr uint32_t kDimmerOffset = 0x66C0;

// The bytes a stand-in answers with, and the alpha the cover settles at for them.
struct SimBytes {
  int Avionics;
  int Power;
  int Dimmer;
  int Alpha() const { return Avionics != 0 && Power != 0 ? 255 - Dimmer : 255; }
  std::string Options() const {
    return "--dimmer-offset " + std::to_string(kDimmerOffset) + " --avionics " + std::to_string(Avionics) +
           " --power " + std::to_string(Power) + " --dimmer " + std::to_string(Dimmer);
  }
};

class LinkFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    started_ = GetTickCount64();
    ASSERT_TRUE(ombrivo_.Start(IniText(40, 40, 200, 150, kDimmerOffset)));
    // No server runs yet, so no name of this process can be alive but one left by an earlier process
    // that had the same id (a test process whose link was still open when it ended, say).
    // As far as any test here looks (LiveNames grows its bound with the test's time).
    wintest::DeleteLinkAtoms(ombrivo_.Process.pid, LinkNameBound(kLongestTestMs));
  }

  // A new stand-in that serves only our Ombrivo and answers with bytes.
  void StartStandin(const SimBytes& bytes, const std::string& more = "") {
    standin_ = std::make_unique<standin::Standin>();
    ASSERT_TRUE(standin_->Start("--only-pid " + std::to_string(ombrivo_.Process.pid) + " " + bytes.Options() + " " +
                                more));
  }
  // Connected, and the cover settled where the bytes say.
  void ExpectFollowing(const SimBytes& bytes) {
    EXPECT_TRUE(ombrivo_.WaitConnected(true)) << "title: " << ombrivo_.Title();
    EXPECT_TRUE(ombrivo_.WaitSettledAt(bytes.Alpha())) << "alpha " << ombrivo_.Alpha() << ", want " << bytes.Alpha();
  }
  std::string Send(const std::string& command) { return standin_ ? standin_->Send(command) : "<no stand-in>"; }
  void SetBytes(const SimBytes& bytes) {
    ASSERT_EQ(Send("avionics " + std::to_string(bytes.Avionics)), "ok");
    ASSERT_EQ(Send("power " + std::to_string(bytes.Power)), "ok");
    ASSERT_EQ(Send("dimmer " + std::to_string(bytes.Dimmer)), "ok");
  }

  std::vector<uint32_t> LiveNames() const {
    return LiveLinkNames(ombrivo_.Process.pid, LinkNameBound(GetTickCount64() - started_));
  }
  // While connected exactly one name is alive, the newest: every earlier link was given back whole.
  // A server keeps a client's area mapped until it sees the atom gone, so allow it a moment.
  void ExpectOnlyCurrentLink() {
    wintest::WaitUntil([&] { return LiveNames().size() == 1; }, kServerLetGoMs);
    const std::vector<uint32_t> live = LiveNames();
    ASSERT_EQ(live.size(), 1u) << "names alive: " << Join(live);
    EXPECT_GE(live[0], newest_seen_);
    newest_seen_ = live[0];
  }
  // With no server to talk to, no open can be under way: nothing may be alive.
  void ExpectNoLink() {
    EXPECT_TRUE(wintest::WaitUntil([&] { return LiveNames().empty(); }, 5000)) << "names alive: " << Join(LiveNames());
  }
  // A server that refuses: an open attempt may be under way, but every older name must be gone.
  void ExpectAtMostAnOpenUnderWay() {
    wintest::WaitUntil([&] { return LiveNames().size() <= 1; }, kServerLetGoMs);
    const std::vector<uint32_t> live = LiveNames();
    EXPECT_LE(live.size(), 1u) << "names alive: " << Join(live);
  }

  // A close request ends the program with code 0, and the link it held goes with it: atom and mapping.
  void ExpectCleanExit() {
    ASSERT_TRUE(ombrivo_.RequestClose());
    DWORD code = 99;
    ASSERT_TRUE(ombrivo_.Process.WaitExit(20000, &code));
    EXPECT_EQ(code, 0u);
    ExpectNoLink();
  }

  Holdings Now() const { return HoldingsOf(ombrivo_.Process.process, ombrivo_.Process.pid); }
  // Handles and windows back where they were: a handle or two of slack for the system's own.
  void ExpectNoGrowth(const Holdings& before, const char* when) {
    const Holdings after = Now();
    std::printf("%s: handles %lu -> %lu, top-level windows %d -> %d, GDI %lu -> %lu, USER %lu -> %lu\n", when,
                before.Handles, after.Handles, before.TopLevelWindows, after.TopLevelWindows, before.GdiObjects,
                after.GdiObjects, before.UserObjects, after.UserObjects);
    EXPECT_LE(after.Handles, before.Handles + kHandleSlack) << when;
    EXPECT_EQ(after.TopLevelWindows, before.TopLevelWindows) << when;
    if (GuiCountsMeaningful(before)) {
      EXPECT_LE(after.GdiObjects, before.GdiObjects + 2) << when;
      EXPECT_LE(after.UserObjects, before.UserObjects + 1) << when;
    }
  }

  static std::string Join(const std::vector<uint32_t>& v) {
    std::string s;
    for (uint32_t n : v) s += (s.empty() ? "" : " ") + std::to_string(n);
    return s.empty() ? "none" : s;
  }

  static constexpr DWORD kHandleSlack = 2;
  static constexpr ULONGLONG kLongestTestMs = 10 * 60 * 1000;
  // The stand-in lets go on a timer of its own, which comes only once no message waits for it: on a
  // busy machine that can take more than a moment. The waits end as soon as it has let go.
  static constexpr DWORD kServerLetGoMs = 10000;
  OmbrivoProcess ombrivo_;
  std::unique_ptr<standin::Standin> standin_;
  ULONGLONG started_ = 0;
  uint32_t newest_seen_ = 0;
};

}  // namespace faults
