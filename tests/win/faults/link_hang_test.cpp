// A server that stops answering for longer than an exchange can wait (nine tries of 2 s and their
// pauses): only the link waits. The window keeps answering and recording what the user does, the
// title follows the link, the same server is taken back once it answers again, and a close
// request while the link waits still ends the program at once. Slow: about 25 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "link_fault_fixture.h"
#include "standin/standin_channel_win32.h"

namespace faults {
namespace {

const SimBytes kOn{1, 1, 100};
const SimBytes kOnDim{1, 1, 30};

// The server's one thread stops dead, as a hung simulator's: messages queue up and nothing is
// answered until the test lets it go. A wait of the stand-in's own, not a SuspendThread from here:
// Wine's server crashed now and then while this test held the stand-in's thread suspended.
struct Frozen {
  HANDLE Thaw;
  explicit Frozen(standin::Standin& server)
      // Auto-reset: a thaw the stand-in has not closed yet never lets the next freeze go. A thaw before the
      // freeze began is lost with the event, so a test lets go only a freeze that has begun.
      : Thaw(CreateEventA(nullptr, FALSE, FALSE, StandinThawEventName(server.Process.pid).c_str())) {
    EXPECT_NE(Thaw, nullptr);
    EXPECT_EQ(server.Send("freeze"), "ok");
  }
  ~Frozen() {
    SetEvent(Thaw);
    CloseHandle(Thaw);
  }
};

std::string Field(const std::string& ini, const std::string& key) {
  const size_t at = ini.find("\n" + key + " = ");
  if (at == std::string::npos) return "<missing>";
  const size_t from = at + key.size() + 4;
  return ini.substr(from, ini.find_first_of("\r\n", from) - from);
}

// The stand-in answers "freeze" while Ombrivo polls it about every 10 ms: a link message that comes
// while the answer is on its way is served, the freeze starts after the command, not inside it, and
// each thaw lets only its own freeze go.
TEST_F(LinkFaultTest, TheStandinAnswersItsFreezeWhileTheLinkPolls) {
  StartStandin(kOn);
  ExpectFollowing(kOn);
  constexpr int kFreezes = 40;
  for (int i = 0; i < kFreezes; ++i) {
    Frozen hung(*standin_);
    if (HasFailure()) FAIL() << "freeze " << i + 1 << " of " << kFreezes << " was not answered";
    // Seen to stop the stand-in, then let go.
    ASSERT_TRUE(wintest::WaitUntil(
        [&] {
          DWORD_PTR ignored = 0;
          return !SendMessageTimeoutA(standin_->Window, WM_NULL, 0, 0, SMTO_BLOCK, 50, &ignored);
        },
        5000))
        << "freeze " << i + 1 << " never stopped the stand-in";
  }
}

TEST_F(LinkFaultTest, HungServerHoldsTheLinkButNeverTheWindow) {
  StartStandin(kOn);
  ExpectFollowing(kOn);
  ExpectOnlyCurrentLink();
  const Holdings before = Now();
  RECT start;
  ASSERT_TRUE(GetWindowRect(ombrivo_.Window, &start));
  const POINT moved{start.left + 37, start.top + 23};

  {
    Frozen hung(*standin_);
    const ULONGLONG hung_at = GetTickCount64();
    int answers = 0;
    ULONGLONG slowest = 0;
    bool move_made = false;
    // Until the exchange gives up, about 19 s from now.
    while (!ombrivo_.ShowsNotConnected() && GetTickCount64() - hung_at < 40000) {
      const ULONGLONG asked = GetTickCount64();
      DWORD_PTR ignored = 0;
      ASSERT_NE(SendMessageTimeoutA(ombrivo_.Window, WM_NULL, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 2000, &ignored), 0)
          << "the window stopped answering " << asked - hung_at << " ms into the hang";
      ++answers;
      slowest = std::max(slowest, GetTickCount64() - asked);
      if (!move_made && asked - hung_at > 3000) {
        ASSERT_TRUE(SetWindowPos(ombrivo_.Window, nullptr, moved.x, moved.y, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
        move_made = true;
      }
      wintest::PumpMessages(200);
    }
    std::printf("link given up %llu ms into the hang; the window answered %d times, slowest %llu ms\n",
                GetTickCount64() - hung_at, answers, slowest);
    ASSERT_TRUE(ombrivo_.ShowsNotConnected()) << "title: " << ombrivo_.Title();
    EXPECT_TRUE(move_made);
    EXPECT_EQ(ombrivo_.Alpha(), kOn.Alpha()) << "a lost link leaves the cover as it was";
  }

  // The same server answers again: the open that waits on it goes through.
  SetBytes(kOnDim);
  ExpectFollowing(kOnDim);
  ExpectOnlyCurrentLink();
  ExpectNoGrowth(before, "after the hang");

  {
    Frozen hung(*standin_);
    wintest::PumpMessages(500);
    EXPECT_TRUE(ombrivo_.ShowsConnected()) << "the exchange is still waiting";
    const ULONGLONG asked = GetTickCount64();
    ASSERT_TRUE(ombrivo_.RequestClose());
    DWORD code = 99;
    // Far less than the 18 s the waiting exchange still has: the exit does not wait for it.
    EXPECT_TRUE(ombrivo_.Process.WaitExit(8000, &code)) << "the exit waited on the hung server";
    std::printf("closed during a hang: the process ended %llu ms after the request\n", GetTickCount64() - asked);
    EXPECT_EQ(code, 0u);
  }

  const std::string ini = ombrivo_.IniBytes();
  EXPECT_EQ(Field(ini, "PosWindowX"), std::to_string(moved.x)) << ini;
  EXPECT_EQ(Field(ini, "PosWindowY"), std::to_string(moved.y)) << ini;
  EXPECT_EQ(Field(ini, "OffsetDimmer"), "$66C0") << ini;

  // The mapping ends with the process once the server has let go of it. The exit could not take the
  // link from the waiting exchange, so its atom may outlive the process: report it.
  const DWORD pid = ombrivo_.Process.pid;
  const uint32_t bound = LinkNameBound(GetTickCount64() - started_);
  EXPECT_TRUE(wintest::WaitUntil(
      [&] {
        for (uint32_t n = 1; n <= bound; ++n) {
          if (HANDLE m = OpenFileMappingA(FILE_MAP_READ, FALSE, LinkName(pid, n).c_str())) {
            CloseHandle(m);
            return false;
          }
        }
        return true;
      },
      5000));
  std::printf("names still known as atoms after the exit: %s\n", Join(LiveLinkNames(pid, bound)).c_str());
}

}  // namespace
}  // namespace faults
