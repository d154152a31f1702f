// One main-loop pass: its order, the title and PollWorker start following Connected, and the two
// ways the loop ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/handle_event.h"
#include "app/main_loop.h"
#include "app_doubles.h"
#include "cover/cover_events.h"
#include "cover/cover_menu.h"
#include "link/sim_snapshot.h"
#include "settings/settings.h"

namespace {

class MainLoopTest : public ::testing::Test {
 protected:
  // These globals outlive a test, so a leftover event, quit flag or Connected value would change
  // the next test's first pass.
  void SetUp() override {
    Calls = AppCalls{};
    ClearWindowEvents();
    QuitRequested = 0;
    SimSnapshot.Connected = 0;
  }
};

TEST_F(MainLoopTest, PassOrderTitleAndPollWorkerFollowConnected) {
  QueueWindowEvent(EventMoved);
  EXPECT_TRUE(MainLoopPass());
  SimSnapshot.Connected = 1;
  EXPECT_TRUE(MainLoopPass());
  EXPECT_TRUE(MainLoopPass());
  SimSnapshot.Connected = 0;
  EXPECT_TRUE(MainLoopPass());
  // One row per pass, with Connected at 0, 1, 1, 0. The title is set and the worker start called
  // on every connected pass, not just on the change. The queued move is handled after the sleep,
  // so RecordCoverPosition ends the first row.
  const std::vector<std::string> expected = {
      "title not connected", "KeepCoverAbove", "CoverTick", "sleep 50", "RecordCoverPosition",
      "title connected", "StartPollWorkerIfStopped", "KeepCoverAbove", "CoverTick", "sleep 50",
      "title connected", "StartPollWorkerIfStopped", "KeepCoverAbove", "CoverTick", "sleep 50",
      "title not connected", "KeepCoverAbove", "CoverTick", "sleep 50",
  };
  EXPECT_EQ(Calls.log, expected);
}

TEST_F(MainLoopTest, CloseRequestAndQuitterEndTheLoop) {
  QueueWindowEvent(EventCloseRequest);
  EXPECT_FALSE(MainLoopPass());

  // QuitRequested needs no reset: a close request ends the loop through HandleEvent's 0 result and
  // leaves the flag at 0, whereas the menu item sets it.
  Calls = AppCalls{};
  Calls.messages = {{273, [] { RecordMenuCommand(MenuItemQuit); }}};
  EXPECT_FALSE(MainLoopPass());
  // The pass that handled "Quitter" still ran to its end.
  EXPECT_EQ(Calls.log, (std::vector<std::string>{"title not connected", "KeepCoverAbove", "CoverTick", "dispatch 273", "sleep 50"}));
}

}  // namespace
