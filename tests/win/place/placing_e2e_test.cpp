// Placing the cover over a gauge, with the real Ombrivo.exe driven from outside: a borderless cover
// keeps its size and outline run after run on whatever frame the system draws; the system's move and
// size loops show it see-through and give its alpha back; the arrow keys nudge it, and the nudges
// are saved like any move.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "cover/cover_window.h"
#include "key_input.h"
#include "ombrivo_process.h"
#include "pointer_input.h"
#include "process_windows.h"
#include "standin_driver.h"
#include "unix_side_win32.h"
#include "x_window_win32.h"

namespace {

using namespace wintest;

// The frame step sets the style, then has the system lay out the frame anew: the pass after it is when
// both are done (another process may see the new style a moment before the new client area).
bool WaitFrame(const OmbrivoProcess& p, bool framed) {
  const HWND w = p.Window;
  return WaitUntil([&] { return (framed ? Framed(w) : Frameless(w)) && IsWindowVisible(w); }, 5000) &&
         p.WaitEventsHandled();
}

// Runs quit borderless start again from the file the last one saved, so any error in the size
// correction adds up run after run. OMBRIVO_EXPECT_FRAME ("WxH") names the frame the system must
// draw, when the caller has set the frame metrics of this prefix.
TEST(CoverPlacing, BorderlessRunsKeepTheirSizeAndOutlineOnThisFrame) {
  IniValues start;
  start.pos_x = 20;
  start.pos_y = 30;
  start.border = 0;
  const std::string first_file = IniText(start);
  OmbrivoProcess p;
  ASSERT_TRUE(p.MakeFolder("borderless-runs", first_file));
  RECT outline = {};
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    ASSERT_TRUE(p.Restart());
    ASSERT_TRUE(Frameless(p.Window));
    const RECT r = WindowRectOf(p.Window);
    if (run == 0) outline = r;
    EXPECT_TRUE(SameRect(r, outline)) << RectText(r) << " against " << RectText(outline);
    ASSERT_TRUE(p.CloseAfterEvents());
    EXPECT_EQ(p.IniBytes(), first_file);
  }

  // The frame given back and taken away again measures the same frame.
  ASSERT_TRUE(p.Restart());
  PostMessageA(p.Window, WM_COMMAND, MAKEWPARAM(1, 0), 0);
  ASSERT_TRUE(WaitFrame(p, true));
  EXPECT_TRUE(SameRect(WindowRectOf(p.Window), outline));
  const SIZE framed_client = ClientSizeOf(p.Window);
  EXPECT_EQ(framed_client.cx, 290);
  EXPECT_EQ(framed_client.cy, 290);
  const long frame_w = (outline.right - outline.left) - framed_client.cx;
  const long frame_h = (outline.bottom - outline.top) - framed_client.cy;
  std::printf("frame drawn here: %ld by %ld\n", frame_w, frame_h);
  if (const char* expected = std::getenv("OMBRIVO_EXPECT_FRAME")) {
    char drawn[32];
    std::snprintf(drawn, sizeof drawn, "%ldx%ld", frame_w, frame_h);
    EXPECT_STREQ(drawn, expected) << "the frame metrics of this prefix did not take";
  }
  PostMessageA(p.Window, WM_COMMAND, MAKEWPARAM(1, 0), 0);
  ASSERT_TRUE(WaitFrame(p, false));
  EXPECT_TRUE(SameRect(WindowRectOf(p.Window), outline));
  ASSERT_TRUE(p.CloseAfterEvents());
  EXPECT_EQ(p.IniBytes(), first_file);

  ASSERT_TRUE(p.Restart());
  EXPECT_TRUE(SameRect(WindowRectOf(p.Window), outline)) << RectText(WindowRectOf(p.Window));
  ASSERT_TRUE(p.CloseAfterEvents());
}

// Lamps and annunciators: outlines narrower than the caption's buttons and lower than the caption
// itself, down to a single pixel, and a framed black area smaller than the system's smallest
// tracking size, each come back exactly, run after run, and are saved the same every time.
TEST(CoverPlacing, BorderlessRunsKeepTinyOutlinesAndSmallFramedAreasToo) {
  const SIZE frame = CoverFrameSize();
  struct Case {
    const char* name;
    int border;
    int outline_w, outline_h;
  } cases[] = {
      {"a 60 by 60 borderless cover", 0, 60, 60},
      {"a 20 by 12 lamp", 0, 20, 12},
      {"a single pixel", 0, 1, 1},
      {"a framed black area of 40 by 30", 1, 40 + frame.cx, 30 + frame.cy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniValues v;
    v.pos_x = 300;
    v.pos_y = 200;
    v.size_x = c.outline_w - frame.cx;  // negative where the outline is smaller than the frame
    v.size_y = c.outline_h - frame.cy;
    v.border = c.border;
    const std::string file = IniText(v);
    OmbrivoProcess p;
    ASSERT_TRUE(p.MakeFolder("tiny", file));
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1));
      ASSERT_TRUE(p.Restart());
      const RECT r = WindowRectOf(p.Window);
      EXPECT_EQ(r.left, 300);
      EXPECT_EQ(r.top, 200);
      EXPECT_EQ(r.right - r.left, c.outline_w) << RectText(r);
      EXPECT_EQ(r.bottom - r.top, c.outline_h) << RectText(r);
      ASSERT_TRUE(p.CloseAfterEvents());
      EXPECT_EQ(p.IniBytes(), file);
    }
  }
}

void PressKey(HWND w, WPARAM vk) {
  PostMessageA(w, WM_KEYDOWN, vk, 0);
  PostMessageA(w, WM_KEYUP, vk, 0);
}

// The system's loops, started the way the system menu's Move and Size start them: the whole cover
// shows at the see-through alpha while the loop runs, and at its own alpha again after it.
TEST(CoverPlacing, MoveAndSizeLoopsShowItSeeThroughAndGiveItsAlphaBack) {
  struct Case {
    bool powered;  // alpha 0 with the gauge powered, else 255
    WPARAM command;
    WPARAM end_key;
  } cases[] = {
      {false, SC_MOVE, VK_RETURN},
      {false, SC_SIZE, VK_ESCAPE},
      {true, SC_MOVE, VK_ESCAPE},
      {true, SC_SIZE, VK_RETURN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.powered ? "powered" : "unpowered") + (c.command == SC_MOVE ? ", move" : ", size") +
                 (c.end_key == VK_RETURN ? ", Return" : ", Escape"));
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(IniText(60, 60, 200, 150, 0, 1, 1)));
    standin::Standin server;
    if (c.powered) {
      ASSERT_TRUE(server.Start("--only-pid " + std::to_string(p.Process.pid) + " --avionics 1 --power 1"));
      ASSERT_TRUE(p.WaitConnected(true));
    }
    const int own = c.powered ? 0 : 255;
    ASSERT_TRUE(p.WaitSettledAt(own));

    PostMessageA(p.Window, WM_SYSCOMMAND, c.command, 0);
    // A keyboard size loop starts once an arrow has picked the edge to move.
    if (c.command == SC_SIZE) PressKey(p.Window, VK_RIGHT);
    EXPECT_TRUE(p.WaitAlpha(kPlacingAlpha, 5000)) << "alpha " << p.Alpha();
    // Wine sends WM_ENTERSIZEMOVE before it marks the thread as in the loop, so the mark may lag.
    EXPECT_TRUE(WaitUntil([&] { return InMoveSizeLoop(p.Window); }, 5000));
    PressKey(p.Window, VK_LEFT);
    EXPECT_EQ(p.WaitSteadyAlpha(300, 5000), kPlacingAlpha) << "no fade or step shows during the loop";

    PressKey(p.Window, c.end_key);
    EXPECT_TRUE(WaitUntil([&] { return !InMoveSizeLoop(p.Window); }, 5000));
    EXPECT_TRUE(p.WaitSettledAt(own, 5000)) << "alpha " << p.Alpha();
    EXPECT_TRUE(p.Close());
  }
}

// The mouse as the user drags: real pointer events on the display (xdotool), so that a window
// manager, which follows the pointer itself once the drag is handed to it, sees them too. The drag
// starts in the middle of the caption, between the outline's top and the client's.
TEST(CoverPlacing, ADragByTheTitleBarShowsItSeeThroughAndMovesIt) {
  OmbrivoProcess p;
  ASSERT_TRUE(p.Start(IniText(200, 200, 200, 150, 0, 1, 1)));
  ASSERT_TRUE(p.WaitSettledAt(255));
  const RECT start = WindowRectOf(p.Window);
  POINT client = {0, 0};
  ASSERT_TRUE(ClientToScreen(p.Window, &client));
  const long x = start.left + 40, y = (start.top + client.y) / 2;
  ASSERT_TRUE(PressPointer({x, y}));
  EXPECT_TRUE(p.WaitAlpha(kPlacingAlpha, 10000)) << "alpha " << p.Alpha();
  // Under a window manager the window manager moves the window while the button is held, and the
  // cover reads where it went only once the drag is over: during the drag, ask the display.
  auto shows_left = [&](long left) {
    XPlace shown;
    return ReadXPlace(p.Window, shown) && shown.Outline.left == left;
  };
  MovePointer({x + 10, y + 5});
  EXPECT_TRUE(WaitUntil([&] { return shows_left(start.left + 10); }, 10000));
  MovePointer({x + 60, y + 40});
  EXPECT_TRUE(WaitUntil([&] { return shows_left(start.left + 60); }, 10000));
  EXPECT_EQ(p.Alpha(), kPlacingAlpha);
  ReleasePointer();
  EXPECT_TRUE(p.WaitSettledAt(255, 10000)) << "alpha " << p.Alpha();
  const RECT moved = WindowRectOf(p.Window);
  EXPECT_EQ(moved.left, start.left + 60);
  EXPECT_EQ(moved.top, start.top + 40);
  ASSERT_TRUE(p.CloseAfterEvents());
  EXPECT_EQ(p.IniBytes(), IniText(start.left + 60, start.top + 40, 200, 150, 0, 1, 1));
}

// A loop that starts while a fade runs holds the fade where it stood; the fade goes on from there.
TEST(CoverPlacing, AMoveLoopDuringAFadeHoldsItAndTheFadeGoesOn) {
  OmbrivoProcess p;
  // 20 ms steps: an on-fade of about five seconds.
  ASSERT_TRUE(p.Start(IniText(60, 60, 200, 150, 0, 20, 1)));
  standin::Standin server;
  ASSERT_TRUE(server.Start("--only-pid " + std::to_string(p.Process.pid) + " --avionics 1"));
  ASSERT_TRUE(p.WaitConnected(true));
  ASSERT_TRUE(p.WaitSettledAt(255));
  ASSERT_EQ(server.Send("power 1"), "ok");
  // Well into the fade.
  int before = -1;
  ASSERT_TRUE(WaitUntil([&] { return (before = p.Alpha()) > 150 && before < 200; }, 10000)) << "alpha " << before;
  PostMessageA(p.Window, WM_SYSCOMMAND, SC_MOVE, 0);
  ASSERT_TRUE(p.WaitAlpha(kPlacingAlpha, 5000));
  // Thirty steps' time: a fade that went on meanwhile would come back well below where it was.
  wintest::PumpMessages(600);
  EXPECT_EQ(p.Alpha(), kPlacingAlpha);
  PressKey(p.Window, VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return p.Alpha() != kPlacingAlpha; }, 5000));
  const int after = p.Alpha();
  // The loop began within a step or two of the sample, and the fade stood still while it lasted.
  EXPECT_LE(after, before);
  EXPECT_GE(after, before - 5);
  EXPECT_TRUE(p.WaitSettledAt(0, 20000)) << "alpha " << p.Alpha();
  EXPECT_TRUE(p.Close());
}

// Framed or borderless, the arrows move the cover and Ctrl+arrows size its black area; each change
// goes through the window's own move and size events, so it is saved like any move.
TEST(CoverPlacing, ArrowKeysNudgeTheCoverAndTheNudgesAreSaved) {
  for (int border : {1, 0}) {
    SCOPED_TRACE(border ? "framed" : "borderless");
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(IniText(100, 120, 200, 150, 0, 3, 1, border)));
    SetForegroundWindow(p.Window);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == p.Window; }, 5000));
    const RECT start = WindowRectOf(p.Window);
    const SIZE client = ClientSizeOf(p.Window);
    struct Step {
      std::initializer_list<WORD> held;
      WORD key;
      long dx, dy, dw, dh;
    } steps[] = {
        {{}, VK_LEFT, -1, 0, 0, 0},
        {{VK_SHIFT}, VK_DOWN, 0, 10, 0, 0},
        {{}, VK_UP, 0, -1, 0, 0},
        {{VK_SHIFT}, VK_RIGHT, 10, 0, 0, 0},
        {{VK_CONTROL}, VK_RIGHT, 0, 0, 1, 0},
        {{VK_CONTROL, VK_SHIFT}, VK_DOWN, 0, 0, 0, 10},
        {{VK_CONTROL}, VK_UP, 0, 0, 0, -1},
        {{VK_CONTROL, VK_SHIFT}, VK_LEFT, 0, 0, -10, 0},
    };
    RECT want = start;
    for (const Step& s : steps) {
      want.left += s.dx;
      want.top += s.dy;
      want.right += s.dx + s.dw;
      want.bottom += s.dy + s.dh;
      TypeKey(s.held, s.key);
      EXPECT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(p.Window), want); }, 10000))
          << "key " << s.key << ": " << RectText(WindowRectOf(p.Window)) << ", want " << RectText(want);
    }
    // Another key does what it did: nothing here. A last arrow, typed after them, shows they have
    // been taken; the one that takes it back waits for it (typed together, they would join in one
    // nudge that goes nowhere).
    TypeKey({}, 'A');
    TypeKey({VK_CONTROL}, VK_HOME);
    TypeKey({}, VK_RIGHT);
    ASSERT_TRUE(WaitUntil([&] { return WindowRectOf(p.Window).left == want.left + 1; }, 10000));
    TypeKey({}, VK_LEFT);
    EXPECT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(p.Window), want); }, 10000))
        << RectText(WindowRectOf(p.Window));
    EXPECT_EQ(ClientSizeOf(p.Window).cx, client.cx - 9);
    EXPECT_EQ(ClientSizeOf(p.Window).cy, client.cy + 9);

    ASSERT_TRUE(p.CloseAfterEvents());
    // Moved by 9 and 9, the black area 9 narrower and 9 taller; borderless, it is saved as the
    // framed client size again.
    EXPECT_EQ(p.IniBytes(), IniText(109, 129, 191, 159, 0, 3, 1, border));
  }
}

}  // namespace


namespace {

using namespace wintest;

// A key held down: its press, the repeats the keyboard makes while it is held, its release, all
// waiting in the cover's queue at once. The cover goes there in a nudge or two, not step by step.
TEST(CoverPlacing, AHeldArrowMovesByItsRepeatsAndStopsWhenLetGo) {
  OmbrivoProcess p;
  ASSERT_TRUE(p.Start(IniText(400, 300, 200, 150, 0)));
  ASSERT_TRUE(p.WaitEventsHandled());
  const int start = WindowRectOf(p.Window).left;
  constexpr int kPresses = 60;  // two seconds of auto-repeat
  PostMessageA(p.Window, WM_KEYDOWN, VK_LEFT, 1);
  for (int i = 1; i < kPresses; ++i) PostMessageA(p.Window, WM_KEYDOWN, VK_LEFT, LPARAM{1} << 30 | 1);
  PostMessageA(p.Window, WM_KEYUP, VK_LEFT, LPARAM{3} << 30 | 1);
  // Every place the cover stands on its way. Step by step it would stand on each of 59 places
  // between, for a pass or two each; joined, it jumps there (a few places between only when a pass
  // took the keys while they were still being posted).
  std::vector<int> places_between;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const int x = WindowRectOf(p.Window).left;
        if (x != start && x != start - kPresses && (places_between.empty() || places_between.back() != x))
          places_between.push_back(x);
        return x == start - kPresses;
      },
      20000, 2))
      << "at " << WindowRectOf(p.Window).left;
  EXPECT_LT(places_between.size(), 10u) << places_between.size() << " places between";
  ASSERT_TRUE(p.CloseAfterEvents());
  EXPECT_EQ(p.IniBytes(), IniText(400 - kPresses, 300, 200, 150, 0));
}

}  // namespace
