// Two monitors as a home cockpit has them (the session of WINE_SESSION_MONITORS=2): a secondary of
// 1280x1024 at (-1280,0)-(0,1024), left of the primary of 1600x1200, with a gap under the secondary.
// The real Ombrivo.exe, driven from outside: places on a monitor, across both or at negative x come
// back exactly; a place on no monitor and a size no cover saves are shown where the cover can be
// seen, while the file keeps its numbers; the system's moves around a display change are not saved;
// the arrow keys and a drag work on the secondary and across the border. Each check of a place waits
// until the display shows the cover mapped there.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "cover_on_display.h"
#include "key_input.h"
#include "ombrivo_process.h"
#include "pointer_input.h"
#include "process_windows.h"
#include "x_window_win32.h"

namespace {

using namespace wintest;

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info)) reinterpret_cast<std::vector<RECT>*>(data)->push_back(info.rcWork);
  return TRUE;
}

std::vector<RECT> WorkAreas() {
  std::vector<RECT> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

bool Within(const RECT& r, const RECT& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

bool WhollyOnOneMonitor(const RECT& r) {
  for (const RECT& area : WorkAreas())
    if (Within(r, area)) return true;
  return false;
}

class TwoMonitors : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<RECT> areas = WorkAreas();
    ASSERT_EQ(areas.size(), 2u) << "these tests run in the session of two monitors (WINE_SESSION_MONITORS=2)";
    ASSERT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
  }
};

IniValues At(int x, int y, int border) {
  IniValues v;
  v.pos_x = x;
  v.pos_y = y;
  v.border = border;
  return v;
}

TEST_F(TwoMonitors, PlacesOnTheSecondaryAndAcrossBothComeBackExactly) {
  for (int border : {0, 1}) {
    for (POINT at : {POINT{-1000, 200}, POINT{-150, 100}}) {
      SCOPED_TRACE(std::string(border ? "framed" : "borderless") + " at " + std::to_string(at.x) + "," +
                   std::to_string(at.y));
      const std::string file = IniText(At(at.x, at.y, border));
      OmbrivoProcess p;
      ASSERT_TRUE(p.Start(file, "held"));
      const RECT outline = WindowRectOf(p.Window);
      EXPECT_EQ(outline.left, at.x);
      EXPECT_EQ(outline.top, at.y);
      ExpectStandsAt(p, outline);
      // Sans Bordure both ways keeps it there.
      ASSERT_NO_FATAL_FAILURE(ToggleFrame(p, border == 0));
      ExpectStandsAt(p, outline);
      ASSERT_NO_FATAL_FAILURE(ToggleFrame(p, border != 0));
      ExpectStandsAt(p, outline);
      ASSERT_TRUE(p.CloseAfterEvents());
      EXPECT_EQ(p.IniBytes(), file);
    }
  }
}

TEST_F(TwoMonitors, APlaceOnNoMonitorIsShownWhollyOnOneAndTheFileKeepsIt) {
  struct Case {
    const char* name;
    int x, y;
  } cases[] = {
      {"left of every monitor (one unplugged since)", -3000, 200},
      {"below the primary", 100, 1500},
      {"in the gap under the shorter monitor", -400, 1050},
      {"where 70000 wraps to (4464), right of every monitor", 4464, 300},
  };
  for (const Case& c : cases) {
    for (int border : {1, 0}) {
      SCOPED_TRACE(std::string(c.name) + (border ? ", framed" : ", borderless"));
      const std::string file = IniText(At(c.x, c.y, border));
      OmbrivoProcess p;
      ASSERT_TRUE(p.Start(file, "off"));
      const RECT shown = WindowRectOf(p.Window);
      EXPECT_TRUE(WhollyOnOneMonitor(shown)) << RectText(shown);
      const SIZE frame = CoverFrameSize();
      EXPECT_EQ(shown.right - shown.left, 290 + frame.cx);
      EXPECT_EQ(shown.bottom - shown.top, 290 + frame.cy);
      ExpectStandsAt(p, shown);
      // Its frame switched both ways, and a display change, leave it there: the place is still on
      // no monitor.
      ASSERT_NO_FATAL_FAILURE(ToggleFrame(p, border == 0));
      ASSERT_NO_FATAL_FAILURE(ToggleFrame(p, border != 0));
      PostMessageA(p.Window, WM_DISPLAYCHANGE, 32, MAKELPARAM(2880, 1200));
      ExpectStandsAt(p, shown);
      ASSERT_TRUE(p.CloseAfterEvents());
      EXPECT_EQ(p.IniBytes(), file);
    }
  }
}

TEST_F(TwoMonitors, APlaceShownOnAMonitorAndThenMovedByTheUserIsSaved) {
  const std::string file = IniText(At(-3000, 200, 1));
  OmbrivoProcess p;
  ASSERT_TRUE(p.Start(file, "off-moved"));
  const RECT shown = WindowRectOf(p.Window);
  SetForegroundWindow(p.Window);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == p.Window; }, 5000));
  PostMessageA(p.Window, WM_KEYDOWN, VK_RIGHT, 0);
  PostMessageA(p.Window, WM_KEYUP, VK_RIGHT, 0);
  ASSERT_TRUE(WaitUntil([&] { return WindowRectOf(p.Window).left == shown.left + 1; }, 5000));
  ASSERT_TRUE(p.CloseAfterEvents());
  EXPECT_EQ(p.IniBytes(), IniText(At(shown.left + 1, shown.top, 1)));
}

TEST_F(TwoMonitors, SizesNoCoverSavesAreShownAt290By290AndTheFileKeepsThem) {
  const SIZE frame = CoverFrameSize();
  struct Case {
    const char* name;
    int w, h, border;
  } cases[] = {
      // What 40000 and 100000 in the file read as, and are saved as.
      {"40000 by 40000, framed", -25536, -25536, 1},
      {"100000 by 100000, borderless", -31072, -31072, 0},
      {"290 by 100000, framed", 290, -31072, 1},
      {"one pixel more negative than the frame, borderless", -frame.cx - 1, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniValues v = At(-1000, 200, c.border);
    v.size_x = c.w;
    v.size_y = c.h;
    const std::string file = IniText(v);
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(file, "sizes"));
    const RECT shown = WindowRectOf(p.Window);
    EXPECT_EQ(shown.left, -1000);
    EXPECT_EQ(shown.top, 200);
    EXPECT_EQ(shown.right - shown.left, 290 + frame.cx) << RectText(shown);
    EXPECT_EQ(shown.bottom - shown.top, 290 + frame.cy) << RectText(shown);
    if (c.border) {
      EXPECT_EQ(ClientSizeOf(p.Window).cx, 290);
      EXPECT_EQ(ClientSizeOf(p.Window).cy, 290);
    }
    ExpectStandsAt(p, shown);
    // A move by the user is saved, and the size is still the file's.
    SetForegroundWindow(p.Window);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == p.Window; }, 5000));
    PostMessageA(p.Window, WM_KEYDOWN, VK_LEFT, 0);
    PostMessageA(p.Window, WM_KEYUP, VK_LEFT, 0);
    ASSERT_TRUE(WaitUntil([&] { return WindowRectOf(p.Window).left == -1001; }, 5000));
    ASSERT_TRUE(p.CloseAfterEvents());
    v.pos_x = -1001;
    EXPECT_EQ(p.IniBytes(), IniText(v));
  }
}

// Windows moves a window off a monitor that goes away and sends WM_DISPLAYCHANGE, in either order;
// here another program makes the move. The cover goes back, and its place is saved.
TEST_F(TwoMonitors, TheSystemsMoveAroundADisplayChangeIsNotSavedInEitherOrder) {
  for (bool message_first : {true, false}) {
    for (int border : {0, 1}) {
      SCOPED_TRACE(std::string(message_first ? "the message, then the move" : "the move, then the message") +
                   (border ? ", framed" : ", borderless"));
      const std::string file = IniText(At(-1000, 200, border));
      OmbrivoProcess p;
      ASSERT_TRUE(p.Start(file, "display-change"));
      const RECT place = WindowRectOf(p.Window);
      ASSERT_TRUE(p.WaitEventsHandled());
      const ULONGLONG before = GetTickCount64();
      if (message_first) PostMessageA(p.Window, WM_DISPLAYCHANGE, 32, MAKELPARAM(1600, 1200));
      SetWindowPos(p.Window, nullptr, 100, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (!message_first) PostMessageA(p.Window, WM_DISPLAYCHANGE, 32, MAKELPARAM(1600, 1200));
      std::printf("message and move made %llu ms apart\n", GetTickCount64() - before);
      ExpectStandsAt(p, place);
      ASSERT_TRUE(p.CloseAfterEvents());
      EXPECT_EQ(p.IniBytes(), file);
    }
  }
}

TEST_F(TwoMonitors, AMoveByAnotherProgramWithNoDisplayChangeIsSaved) {
  OmbrivoProcess p;
  ASSERT_TRUE(p.Start(IniText(At(-1000, 200, 1)), "other-move"));
  ASSERT_TRUE(p.WaitEventsHandled());
  SetWindowPos(p.Window, nullptr, 100, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT moved = WindowRectOf(p.Window);
  ASSERT_EQ(moved.left, 100);
  ExpectStandsAt(p, moved);
  ASSERT_TRUE(p.CloseAfterEvents());
  EXPECT_EQ(p.IniBytes(), IniText(At(100, 200, 1)));
}

// On the secondary, at its left edge: the keys move it by their steps, past the edge too, and its
// negative place is saved as it is.
TEST_F(TwoMonitors, ArrowKeysOnTheSecondaryKeepNegativePlaces) {
  for (int border : {1, 0}) {
    SCOPED_TRACE(border ? "framed" : "borderless");
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(IniText(At(-1275, 5, border)), "keys"));
    SetForegroundWindow(p.Window);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == p.Window; }, 5000));
    RECT want = WindowRectOf(p.Window);
    struct Step {
      std::initializer_list<WORD> held;
      WORD key;
      long dx, dy, dw;
    } steps[] = {
        {{VK_SHIFT}, VK_LEFT, -10, 0, 0},
        {{}, VK_UP, 0, -1, 0},
        {{VK_SHIFT}, VK_UP, 0, -10, 0},
        {{VK_CONTROL}, VK_RIGHT, 0, 0, 1},
    };
    for (const Step& s : steps) {
      want.left += s.dx;
      want.top += s.dy;
      want.right += s.dx + s.dw;
      want.bottom += s.dy;
      TypeKey(s.held, s.key);
      ASSERT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(p.Window), want); }, 10000))
          << "key " << s.key << ": " << RectText(WindowRectOf(p.Window)) << ", want " << RectText(want);
    }
    ExpectStandsAt(p, want);
    ASSERT_TRUE(p.CloseAfterEvents());
    IniValues v = At(-1285, -6, border);
    v.size_x = 291;
    EXPECT_EQ(p.IniBytes(), IniText(v));
  }
}

// The real pointer drags the framed cover by its title bar from the secondary onto the primary.
TEST_F(TwoMonitors, ADragAcrossTheBorderBetweenTheMonitorsIsSaved) {
  OmbrivoProcess p;
  ASSERT_TRUE(p.Start(IniText(At(-400, 300, 1)), "drag"));
  ASSERT_TRUE(p.WaitSettledAt(255));
  const RECT start = WindowRectOf(p.Window);
  POINT client = {0, 0};
  ASSERT_TRUE(ClientToScreen(p.Window, &client));
  const POINT from = {start.left + 40, (start.top + client.y) / 2};
  ASSERT_TRUE(DragPointer(from, {from.x + 600, from.y + 20}));
  RECT want = start;
  OffsetRect(&want, 600, 20);
  ASSERT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(p.Window), want); }, 10000))
      << RectText(WindowRectOf(p.Window));
  ExpectStandsAt(p, want);
  ASSERT_TRUE(p.CloseAfterEvents());
  EXPECT_EQ(p.IniBytes(), IniText(At(200, 320, 1)));
}

}  // namespace
