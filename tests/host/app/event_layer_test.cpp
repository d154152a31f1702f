// The event queue's merge rule, FetchWindowEvent's order (queued events before messages, menu
// commands recorded during dispatch, the keys without a command taken with the message behind them),
// HandleEvent's table and the borderless size correction.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/handle_event.h"
#include "app/size_correction.h"
#include "app_doubles.h"
#include "cover/cover_events.h"
#include "cover/cover_menu.h"
#include "settings/settings.h"

namespace {

class EventLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls = AppCalls{};
    ClearWindowEvents();
    QuitRequested = 0;
    SetDefaultSettings();
  }
  std::vector<int32_t> DrainQueue() {
    std::vector<int32_t> out;
    int32_t code;
    while (TakeQueuedWindowEvent(code)) out.push_back(code);
    return out;
  }
};

TEST_F(EventLayerTest, QueueMergesOnlyWithTheNewestWaitingEntry) {
  struct Case {
    std::vector<int32_t> added;
    std::vector<int32_t> queued;
  };
  const std::vector<Case> cases = {
      {{3, 3, 3, 3}, {3}},
      {{3, 5, 5, 3, 3}, {3, 5, 3}},
      {{16, 3, 16}, {16, 3, 16}},
      {{5, 3, 5, 3}, {5, 3, 5, 3}},
  };
  for (const Case& c : cases) {
    for (int32_t code : c.added) QueueWindowEvent(code);
    EXPECT_EQ(DrainQueue(), c.queued);
  }
  // Once the entry has been taken, the same code queues again.
  QueueWindowEvent(3);
  int32_t code = 0;
  ASSERT_TRUE(TakeQueuedWindowEvent(code));
  QueueWindowEvent(3);
  EXPECT_EQ(DrainQueue(), std::vector<int32_t>{3});
}

TEST_F(EventLayerTest, FetchTakesQueuedEventsBeforeMessagesAndOneMessageAtATime) {
  QueueWindowEvent(3);
  // The first message's dispatch queues a resize and a close (as WM_SIZE and WM_CLOSE would).
  Calls.messages = {{516, [] { QueueWindowEvent(5); QueueWindowEvent(16); }}, {512, nullptr}};
  std::vector<int32_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(FetchWindowEvent());
  EXPECT_EQ(got, (std::vector<int32_t>{3, 516, 5, 16, 512, EventNone}));
  EXPECT_EQ(Calls.log, (std::vector<std::string>{"dispatch 516", "dispatch 512"}));
}

// A held key's repeats (keys that carry no command) waiting before a message go with the fetch that
// takes it, however many, so what comes behind them comes at once; every other message keeps its own
// fetch, one a fetch, and keys behind it are left for the next (the menu a right-click's handling opens
// takes them). While events are queued, no message is taken at all.
TEST_F(EventLayerTest, KeysWithoutCommandGoWithTheFetchOfTheMessageBehindThemAndEveryOtherKeepsItsTurn) {
  const ScriptedMessage key = {256, nullptr, true};
  auto keys = [&](int n) { return std::deque<ScriptedMessage>(n, key); };
  Calls.messages = keys(40);
  Calls.messages.push_back({516, nullptr});  // a right-click
  for (const ScriptedMessage& m : keys(3)) Calls.messages.push_back(m);
  Calls.messages.push_back({273, [] { RecordMenuCommand(MenuItemQuit); }});
  Calls.messages.push_back({256, [] { QueueWindowEvent(EventMoved); }});  // an arrow, which moves the cover
  for (const ScriptedMessage& m : keys(2)) Calls.messages.push_back(m);
  Calls.messages.push_back({16, [] { QueueWindowEvent(EventCloseRequest); }});
  for (const ScriptedMessage& m : keys(5)) Calls.messages.push_back(m);

  auto fetch = [] {
    Calls.log.clear();
    return FetchWindowEvent();
  };
  auto dispatched = [](int keys, int32_t then) {
    std::vector<std::string> log(keys, "dispatch 256");
    if (then != 0) log.push_back("dispatch " + std::to_string(then));
    return log;
  };
  EXPECT_EQ(fetch(), EventRightButton);
  EXPECT_EQ(Calls.log, dispatched(40, 516));
  EXPECT_EQ(Calls.messages.size(), 3u + 1 + 1 + 2 + 1 + 5) << "the keys behind the right-click wait";
  EXPECT_EQ(fetch(), EventMenu);
  EXPECT_EQ(MenuCommandId(), MenuItemQuit);
  EXPECT_EQ(Calls.log, dispatched(3, 273));
  EXPECT_EQ(fetch(), 256);
  EXPECT_EQ(Calls.log, dispatched(0, 256));
  EXPECT_EQ(fetch(), EventMoved);
  EXPECT_TRUE(Calls.log.empty()) << "a queued event takes no message";
  EXPECT_EQ(fetch(), 16);
  EXPECT_EQ(Calls.log, dispatched(2, 16));
  EXPECT_EQ(fetch(), EventCloseRequest);
  EXPECT_EQ(fetch(), EventNone);
  EXPECT_EQ(Calls.log, dispatched(5, 0)) << "keys alone are taken, and the fetch finds nothing";
}

TEST_F(EventLayerTest, MenuCommandRecordedDuringDispatchComesBackAsEventMenu) {
  Calls.messages = {{273, [] { RecordMenuCommand(2); }}, {15, nullptr}};
  EXPECT_EQ(FetchWindowEvent(), EventMenu);
  EXPECT_EQ(MenuCommandId(), 2);
  // The next fetch forgets it: the following message is just itself.
  EXPECT_EQ(FetchWindowEvent(), 15);
  EXPECT_EQ(MenuCommandId(), 0);
}

TEST_F(EventLayerTest, HandleEventTable) {
  struct Case {
    int32_t code;
    uint16_t menu_id;  // recorded before the fetch that returns EventMenu
    std::vector<std::string> calls;
    int result;
    uint8_t quit;
  };
  const std::vector<Case> cases = {
      {EventMoved, 0, {"RecordCoverPosition"}, 1, 0},
      {EventResized, 0, {"RecordCoverSize"}, 1, 0},
      {EventCloseRequest, 0, {}, 0, 0},
      {EventRightButton, 0, {"ShowCoverMenu"}, 1, 0},
      {EventMenu, MenuItemBorderless, {"ToggleCoverFrame"}, 1, 0},
      {EventMenu, MenuItemQuit, {}, 1, 1},
      {EventMenu, 7, {}, 1, 0},
      {EventNone, 0, {}, 1, 0},
      {513, 0, {}, 1, 0},  // a left-button press: nothing
      {2, 0, {}, 1, 0},    // WM_DESTROY's number is no event of ours
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SetUp();
    if (c.code == EventMenu) {
      Calls.messages = {{273, [&c] { RecordMenuCommand(c.menu_id); }}};
      ASSERT_EQ(FetchWindowEvent(), EventMenu);
      Calls.log.clear();
    }
    EXPECT_EQ(HandleEvent(c.code), c.result);
    EXPECT_EQ(Calls.log, c.calls);
    EXPECT_EQ(QuitRequested, c.quit);
  }
}

TEST_F(EventLayerTest, BorderlessSizeCorrectionTakesOffTheMeasuredFrameAndWrapsIn16Bits) {
  struct Case {
    uint8_t border;
    int16_t x, y;
    int32_t frame_w, frame_h;  // outline minus client of the framed window, as measured
    int16_t saved_x, saved_y;
  };
  const std::vector<Case> cases = {
      {0, 298, 324, 8, 34, 290, 290},            // the frame the fixed correction was made for
      {0, 298, 317, 8, 27, 290, 290},            // Wine's default frame
      {0, 312, 343, 22, 53, 290, 290},           // Wine with a 30 px caption and 4 px borders
      {0, 306, 329, 16, 39, 290, 290},           // Windows 10 and 11
      {0, 290, 20, 8, 34, 282, -14},             // a client lower than the frame is saved negative
      {0, -32768, -32760, 8, 34, 32760, 32742},  // wraps
      {1, 298, 324, 8, 34, 298, 324},            // framed keeps its client size
      {2, 298, 324, 22, 53, 298, 324},           // any non-zero Border is framed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Border " << int{c.border} << " " << c.x << "x" << c.y << ", frame "
                                    << c.frame_w << "x" << c.frame_h);
    SettingsRecord record = Settings;
    record.Border = c.border;
    record.TailleWindowX = c.x;
    record.TailleWindowY = c.y;
    CorrectBorderlessSize(record, c.frame_w, c.frame_h);
    EXPECT_EQ(record.TailleWindowX, c.saved_x);
    EXPECT_EQ(record.TailleWindowY, c.saved_y);
  }
}

}  // namespace
