// A cover partly off the screen comes back exactly where the file says, run after run and through
// Sans Bordure both ways, framed and borderless: a window manager pulls such a window onto the
// screen as it maps it, and Ombrivo puts it back. Without a window manager nothing moves it at all;
// the test holds in both sessions. Each check waits until the display shows the cover mapped where
// it belongs, so a pull that was not put back shows as a failure rather than passing unseen.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "cover_on_display.h"
#include "key_input.h"
#include "ombrivo_process.h"
#include "process_windows.h"
#include "x_window_win32.h"

namespace {

using namespace wintest;

// The covers partly off the screen that the tests place, framed and borderless.
struct PartlyOff {
  const char* name;
  IniValues values;
};
std::vector<PartlyOff> PartlyOffPlaces() {
  const int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  auto at = [](int x, int y, int border) {
    IniValues v;
    v.pos_x = x;
    v.pos_y = y;
    v.border = border;
    return v;
  };
  return {{"framed, 80 px off the left edge", at(-80, 200, 1)},
          {"borderless, past the right and bottom edges", at(screen_w - 200, screen_h - 150, 0)}};
}

TEST(CoverPlaceKept, PartlyOffTheScreenItComesBackThereRunAfterRunAndThroughSansBordure) {
  for (const PartlyOff& c : PartlyOffPlaces()) {
    SCOPED_TRACE(c.name);
    const IniValues& v = c.values;
    const std::string file = IniText(v);
    OmbrivoProcess p;
    ASSERT_TRUE(p.MakeFolder("place-kept", file));
    RECT outline = {};
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1));
      ASSERT_TRUE(p.Restart());
      if (run == 0) {
        outline = WindowRectOf(p.Window);
        ASSERT_EQ(outline.left, v.pos_x);
        ASSERT_EQ(outline.top, v.pos_y);
      }
      ExpectStandsAt(p, outline);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(p.CloseAfterEvents());
      EXPECT_EQ(p.IniBytes(), file);
    }
    // Sans Bordure both ways: each hides and shows the cover, and each show is mapped anew.
    ASSERT_TRUE(p.Restart());
    ASSERT_NO_FATAL_FAILURE(ToggleFrame(p, v.border == 0));
    ExpectStandsAt(p, outline);
    ASSERT_NO_FATAL_FAILURE(ToggleFrame(p, v.border != 0));
    ExpectStandsAt(p, outline);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(p.CloseAfterEvents());
    EXPECT_EQ(p.IniBytes(), file);
  }
}

// An arrow key tapped just after the show, before, while or after the window manager pulls the cover
// onto the screen: the put-back keeps the nudge, so the cover stands, and is saved, one pixel from
// where the file put it, whichever came first.
TEST(CoverPlaceKept, AnArrowTapJustAfterTheShowIsKeptRelativeToTheAskedPlace) {
  const IniValues asked = [] {
    IniValues v;
    v.pos_x = -80;
    v.pos_y = 200;
    return v;
  }();
  IniValues moved = asked;
  moved.pos_x -= 1;
  for (DWORD after_ms : {0u, 40u, 80u, 120u, 200u}) {
    SCOPED_TRACE("tapped " + std::to_string(after_ms) + " ms after the show");
    OmbrivoProcess p;
    ASSERT_TRUE(p.MakeFolder("place-kept-tap", IniText(asked)));
    ASSERT_TRUE(p.Launch());
    const RECT shown = WindowRectOf(p.Window);
    ASSERT_EQ(shown.left, asked.pos_x);
    if (after_ms > 0) Sleep(after_ms);
    PostMessageA(p.Window, WM_KEYDOWN, VK_LEFT, 1);
    PostMessageA(p.Window, WM_KEYUP, VK_LEFT, LPARAM{3} << 30 | 1);
    ExpectStandsAt(p, {shown.left - 1, shown.top, shown.right - 1, shown.bottom});
    // Still there once any pull would have come and gone.
    Sleep(100);
    ExpectStandsAt(p, {shown.left - 1, shown.top, shown.right - 1, shown.bottom});
    ASSERT_TRUE(p.CloseAfterEvents());
    EXPECT_EQ(p.IniBytes(), IniText(moved));
  }
}

// Partly off the screen, the cover is sized and moved by the keys and stands where they put it: a
// window manager may pull such a window onto the screen when it is sized (xfwm4 does), and the cover
// goes back where the keys put it, framed and borderless, and is saved there.
TEST(CoverPlaceKept, PartlyOffTheScreenTheKeysSizeAndMoveItWhereTheySay) {
  struct Step {
    std::initializer_list<WORD> held;
    WORD key;
    long dx, dy, dw, dh;
  } steps[] = {
      {{VK_CONTROL}, VK_RIGHT, 0, 0, 1, 0},
      {{VK_CONTROL, VK_SHIFT}, VK_DOWN, 0, 0, 0, 10},
      {{VK_SHIFT}, VK_LEFT, -10, 0, 0, 0},
      {{VK_CONTROL}, VK_LEFT, 0, 0, -1, 0},
  };
  for (const PartlyOff& c : PartlyOffPlaces()) {
    SCOPED_TRACE(c.name);
    IniValues v = c.values;
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(IniText(v)));
    RECT want = WindowRectOf(p.Window);
    ExpectStandsAt(p, want);
    if (HasFatalFailure()) return;
    SetForegroundWindow(p.Window);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == p.Window; }, 5000));
    for (const Step& s : steps) {
      SCOPED_TRACE("key " + std::to_string(s.key));
      want = {want.left + s.dx, want.top + s.dy, want.right + s.dx + s.dw, want.bottom + s.dy + s.dh};
      v.pos_x += s.dx;
      v.pos_y += s.dy;
      v.size_x += s.dw;
      v.size_y += s.dh;
      TypeKey(s.held, s.key);
      ExpectStandsAt(p, want);
      // Still there once a window manager's answer to the size would have come and gone.
      PumpMessages(300);
      ExpectStandsAt(p, want);
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(p.CloseAfterEvents());
    EXPECT_EQ(p.IniBytes(), IniText(v));
  }
}

}  // namespace
