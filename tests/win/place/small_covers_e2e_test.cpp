// Covers smaller than their frame, with the real Ombrivo.exe driven from outside: a framed outline
// that another program lays smaller than the frame comes back exactly, run after run; a drag with
// the real pointer leaves a black area of at least 1 by 1; a tiny borderless cover given its frame
// back keeps a black area that a right-click reaches, and Alt+F4 saves what is on the screen; a saved
// outline of nothing is shown a pixel wide for the run, and the file keeps it until the user sizes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "key_input.h"
#include "ombrivo_process.h"
#include "process_windows.h"
#include "pointer_input.h"
#include "x_window_win32.h"

namespace {

using namespace wintest;

RECT Outline(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

void PressKey(HWND w, WPARAM vk) {
  PostMessageA(w, WM_KEYDOWN, vk, 0);
  PostMessageA(w, WM_KEYUP, vk, 0);
}

TEST(SmallCovers, FramedOutlinesSmallerThanTheFrameComeBackRunAfterRun) {
  const SIZE frame = CoverFrameSize();
  struct Case {
    const char* name;
    int w, h;
  } cases[] = {
      {"40 wide, 7 lower than the frame", 40, frame.cy - 7},
      {"5 by 12: smaller than the frame both ways", 5, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(IniText(250, 150, 200, 150, 0), "small-framed"));
    const RECT want = Outline(310, 220, c.w, c.h);
    // Another program lays it there, as a drag would not.
    SetWindowPos(p.Window, nullptr, want.left, want.top, c.w, c.h, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(p.Window), want); }, 5000))
        << RectText(WindowRectOf(p.Window));
    EXPECT_EQ(ClientSizeOf(p.Window).cy, 0) << "the frame leaves no client";
    ASSERT_TRUE(p.CloseAfterEvents());
    const std::string file = IniText(want.left, want.top, c.w - frame.cx, c.h - frame.cy, 0);
    EXPECT_EQ(p.IniBytes(), file);
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1));
      ASSERT_TRUE(p.Launch());
      EXPECT_TRUE(Framed(p.Window));
      EXPECT_TRUE(SameRect(WindowRectOf(p.Window), want)) << RectText(WindowRectOf(p.Window));
      ASSERT_TRUE(p.CloseAfterEvents());
      EXPECT_EQ(p.IniBytes(), file);
    }
  }
}

// The system's keyboard loops (Size and Move of the system menu) leave such an outline as it is: a size
// loop left before an arrow picked its edge takes what it allowed away with it, and a move keeps the size.
TEST(SmallCovers, TheSystemsKeyboardLoopsLeaveASmallFramedOutlineAsItIs) {
  const SIZE frame = CoverFrameSize();
  for (const SIZE size : {SIZE{40, frame.cy - 7}, SIZE{5, 12}}) {
    SCOPED_TRACE(std::to_string(size.cx) + " by " + std::to_string(size.cy));
    const int w = size.cx, h = size.cy;
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(IniText(250, 150, 200, 150, 0), "small-framed-loops"));
    // A keyboard size loop left before an arrow picked its edge: what it allowed ends with it.
    PostMessageA(p.Window, WM_SYSCOMMAND, SC_SIZE, 0);
    PressKey(p.Window, VK_ESCAPE);
    ASSERT_TRUE(p.WaitEventsHandled());
    const RECT want = Outline(310, 220, w, h);
    // Another program lays it there, as a drag would not.
    SetWindowPos(p.Window, nullptr, want.left, want.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(p.Window), want); }, 5000))
        << RectText(WindowRectOf(p.Window));
    EXPECT_EQ(ClientSizeOf(p.Window).cy, 0) << "the frame leaves no client";
    // Moved by the keyboard in the system's move loop, 8 px left, it keeps its size.
    // (The loop moves the window when it sees the pointer it put 8 px further, so Return waits for it.)
    PostMessageA(p.Window, WM_SYSCOMMAND, SC_MOVE, 0);
    ASSERT_TRUE(WaitUntil([&] { return InMoveSizeLoop(p.Window); }, 5000));
    PressKey(p.Window, VK_LEFT);
    const RECT moved = Outline(want.left - 8, want.top, w, h);
    EXPECT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(p.Window), moved); }, 5000))
        << RectText(WindowRectOf(p.Window));
    PressKey(p.Window, VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !InMoveSizeLoop(p.Window); }, 5000));
    EXPECT_TRUE(SameRect(WindowRectOf(p.Window), moved)) << RectText(WindowRectOf(p.Window));
    SetWindowPos(p.Window, nullptr, want.left, want.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(p.Window), want); }, 5000));
    ASSERT_TRUE(p.CloseAfterEvents());
  }
}

// The right edge dragged past the left one and the bottom past the top, by the real pointer through
// the system's own size loop: the drag stops at a black area of 1 by 1, and that is saved.
TEST(SmallCovers, ADragPastTheOppositeEdgeStopsAtABlackAreaOfOnePixel) {
  const SIZE frame = CoverFrameSize();
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "the right edge past the left" : "the bottom past the top");
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(IniText(300, 250, 200, 150, 0), "drag"));
    ASSERT_TRUE(p.WaitEventsHandled());
    const RECT r = WindowRectOf(p.Window);
    // On the sizing border, half way along it, and well beyond the opposite edge.
    const POINT from = right ? POINT{r.right - 2, (r.top + r.bottom) / 2} : POINT{(r.left + r.right) / 2, r.bottom - 2};
    const POINT to = right ? POINT{r.left - 80, from.y} : POINT{from.x, r.top - 80};
    ASSERT_TRUE(DragPointer(from, to));
    const SIZE before = ClientSizeOf(p.Window);
    ASSERT_TRUE(WaitUntil(
        [&] {
          const SIZE now = ClientSizeOf(p.Window);
          return !InMoveSizeLoop(p.Window) && (right ? now.cx < 200 : now.cy < 150);
        },
        10000))
        << "the drag did not size it: " << RectText(WindowRectOf(p.Window)) << ", client " << before.cx << "x"
        << before.cy;
    const SIZE client = ClientSizeOf(p.Window);
    EXPECT_EQ(client.cx, right ? 1 : 200);
    EXPECT_EQ(client.cy, right ? 150 : 1);
    const RECT after = WindowRectOf(p.Window);
    EXPECT_EQ(after.left, r.left);
    EXPECT_EQ(after.top, r.top);
    EXPECT_EQ(after.right - after.left, (right ? 1 : 200) + frame.cx);
    ASSERT_TRUE(p.CloseAfterEvents());
    EXPECT_EQ(p.IniBytes(), IniText(300, 250, right ? 1 : 200, right ? 150 : 1, 0));
  }
}

// The left edge dragged past the right one and the top past the bottom, by the real pointer: the
// opposite edge stays where it was, with or without a window manager (which sizes the window itself
// there, and stops at a smallest size of its own), and that is saved.
TEST(SmallCovers, ADragOfTheLeftOrTopEdgePastTheOppositeOneKeepsTheOppositeEdge) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "the left edge past the right" : "the top past the bottom");
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(IniText(300, 250, 200, 150, 0), "drag-far"));
    ASSERT_TRUE(p.WaitEventsHandled());
    const RECT r = WindowRectOf(p.Window);
    const POINT from = left ? POINT{r.left + 1, (r.top + r.bottom) / 2} : POINT{(r.left + r.right) / 2, r.top + 1};
    const POINT to = left ? POINT{r.right + 80, from.y} : POINT{from.x, r.bottom + 80};
    ASSERT_TRUE(DragPointer(from, to));
    ASSERT_TRUE(WaitUntil(
        [&] {
          const SIZE now = ClientSizeOf(p.Window);
          return !InMoveSizeLoop(p.Window) && (left ? now.cx < 200 : now.cy < 150);
        },
        10000))
        << "the drag did not size it: " << RectText(WindowRectOf(p.Window));
    // Once the display's answers are read too.
    ASSERT_TRUE(WaitXAgrees(p.Window));
    ASSERT_TRUE(p.WaitEventsHandled());
    const RECT after = WindowRectOf(p.Window);
    std::printf("%s: %s to %s\n", left ? "left" : "top", RectText(r).c_str(), RectText(after).c_str());
    EXPECT_EQ(after.right, r.right);
    EXPECT_EQ(after.bottom, r.bottom);
    EXPECT_EQ(left ? after.top : after.left, left ? r.top : r.left);
    const SIZE client = ClientSizeOf(p.Window);
    ASSERT_TRUE(p.CloseAfterEvents());
    EXPECT_EQ(p.IniBytes(), IniText(after.left, after.top, client.cx, client.cy, 0));
  }
}

// Right-clicks the cover's black area at its top-left pixel with the real pointer until the menu
// opens, and chooses "Sans Bordure". A menu opened right after a frame toggle can be cancelled by the
// display's late answers to the hide and show under Wine; like a user, click again.
bool ChooseSansBordureByRightClick(OmbrivoProcess& p) {
  const ULONGLONG end = GetTickCount64() + 60000;
  const bool framed = Framed(p.Window);
  while (GetTickCount64() < end) {
    POINT corner = {0, 0};
    ClientToScreen(p.Window, &corner);
    if (!ClickPointer(corner, 3)) return false;
    HWND menu = nullptr;
    if (WaitUntil([&] { return (menu = OpenMenuOf(p.Process.pid)) != nullptr; }, 2000)) PressMenuKeys(menu, "vr");
    if (WaitUntil([&] { return (framed ? Frameless(p.Window) : Framed(p.Window)) && IsWindowVisible(p.Window); }, 1000))
      return true;
    // A menu still open (the keys came before it could take them) goes with Escape.
    if (HWND open = OpenMenuOf(p.Process.pid)) PressMenuKeys(open, "e");
  }
  return false;
}

bool CloseWithAltF4(OmbrivoProcess& p) {
  DWORD code = 1234;
  // Alt held: bit 29 of lParam.
  return p.WaitEventsHandled() && PostMessageA(p.Window, WM_SYSKEYDOWN, VK_F4, LPARAM{1} << 29 | 1) &&
         p.WaitExit(&code) && code == 0;
}

TEST(SmallCovers, ATinyBorderlessCoverGivenItsFrameBackKeepsABlackAreaToRightClick) {
  const SIZE frame = CoverFrameSize();
  struct Case {
    const char* name;
    int w, h;
  } cases[] = {
      {"a single pixel", 1, 1},
      {"a 20 by 12 lamp", 20, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniValues v;
    v.pos_x = 320;
    v.pos_y = 240;
    v.size_x = c.w - frame.cx;
    v.size_y = c.h - frame.cy;
    v.border = 0;
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(IniText(v), "frame-back"));
    ASSERT_TRUE(SameRect(WindowRectOf(p.Window), Outline(320, 240, c.w, c.h)));

    // Grown at its right and bottom edges only where it lacked a black area, its corner staying.
    const RECT grown = Outline(320, 240, std::max<int>(c.w, frame.cx + 1), std::max<int>(c.h, frame.cy + 1));
    PostMessageA(p.Window, WM_COMMAND, MAKEWPARAM(1, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return Framed(p.Window) && SameRect(WindowRectOf(p.Window), grown); }, 5000))
        << RectText(WindowRectOf(p.Window));
    const SIZE client = ClientSizeOf(p.Window);
    EXPECT_GE(client.cx, 1);
    EXPECT_EQ(client.cy, 1);

    // Reached there, and the frame taken away again from the menu.
    ASSERT_TRUE(ChooseSansBordureByRightClick(p));
    EXPECT_TRUE(SameRect(WindowRectOf(p.Window), grown)) << RectText(WindowRectOf(p.Window));
    ASSERT_TRUE(CloseWithAltF4(p));
    v.size_x = grown.right - grown.left - frame.cx;
    v.size_y = grown.bottom - grown.top - frame.cy;
    EXPECT_EQ(p.IniBytes(), IniText(v));
    ASSERT_TRUE(p.Launch());
    EXPECT_TRUE(Frameless(p.Window));
    EXPECT_TRUE(SameRect(WindowRectOf(p.Window), grown)) << RectText(WindowRectOf(p.Window));
    ASSERT_TRUE(p.CloseAfterEvents());
  }
}

// Whether a right-click on the black area's top-left pixel opens the cover's menu (closed again).
// A click that came too early is tried again, as a user would.
bool MenuOpensAtTheCorner(OmbrivoProcess& p) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    POINT corner = {0, 0};
    ClientToScreen(p.Window, &corner);
    if (!ClickPointer(corner, 3)) return false;
    HWND menu = nullptr;
    if (WaitUntil([&] { return (menu = OpenMenuOf(p.Process.pid)) != nullptr; }, 2000)) {
      PressMenuKeys(menu, "e");
      return WaitUntil([&] { return OpenMenuOf(p.Process.pid) == nullptr; }, 5000);
    }
  }
  return false;
}

// A file whose size gives an outline of nothing (the frame's size, negated) would make a cover that
// cannot be seen, dragged or right-clicked: it is shown 1 pixel wide there for this run, and the file
// keeps its numbers until the user sizes the cover. An empty size reads as 0: the frame's outline.
TEST(SmallCovers, ASavedOutlineOfNothingIsShownAPixelWideAndTheFileKeepsIt) {
  const SIZE frame = CoverFrameSize();
  struct Case {
    const char* name;
    int size_x, size_y, border;
    bool empty_x;     // TailleWindowX written with no value
    int shown_w, shown_h;
    bool sized;       // Ctrl+Right pressed before the close: the user's size is saved
  } cases[] = {
      {"borderless, the frame's size negated", -frame.cx, -frame.cy, 0, false, 1, 1, false},
      {"borderless, no width", -frame.cx, 50, 0, false, 1, 50 + frame.cy, false},
      {"framed, the frame's size negated", -frame.cx, -frame.cy, 1, false, 1, 1, false},
      {"borderless, the frame's size negated, then made wider by the user", -frame.cx, -frame.cy, 0, false, 1, 1, true},
      {"borderless, an empty width", 0, 60, 0, true, frame.cx, 60 + frame.cy, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniValues v;
    v.pos_x = 320;
    v.pos_y = 240;
    v.size_x = c.size_x;
    v.size_y = c.size_y;
    v.border = c.border;
    std::string file = IniText(v);
    if (c.empty_x) {
      const std::string key = "TailleWindowX = " + std::to_string(c.size_x);
      file.replace(file.find(key), key.size(), "TailleWindowX =");
    }
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(file, "nothing"));
    ASSERT_TRUE(p.WaitEventsHandled());
    const RECT shown = Outline(320, 240, c.shown_w, c.shown_h);
    EXPECT_TRUE(SameRect(WindowRectOf(p.Window), shown)) << RectText(WindowRectOf(p.Window));
    if (c.border == 0) {
      const SIZE client = ClientSizeOf(p.Window);
      EXPECT_EQ(client.cx, c.shown_w);
      EXPECT_EQ(client.cy, c.shown_h);
      EXPECT_TRUE(MenuOpensAtTheCorner(p)) << "no menu from a right-click on the black area";
    }
    if (c.sized) {
      SetForegroundWindow(p.Window);
      ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == p.Window; }, 5000));
      // Typed: the cover reads Ctrl from the key state.
      SendKeys({KeyEvent(VK_CONTROL, false), KeyEvent(VK_RIGHT, false), KeyEvent(VK_RIGHT, true),
                KeyEvent(VK_CONTROL, true)});
      ASSERT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(p.Window), Outline(320, 240, 2, 1)); }, 5000))
          << RectText(WindowRectOf(p.Window));
    }
    ASSERT_TRUE(p.CloseAfterEvents());
    IniValues saved = v;
    if (c.sized) {
      saved.size_x = 2 - frame.cx;
      saved.size_y = 1 - frame.cy;
    }
    EXPECT_EQ(p.IniBytes(), c.empty_x ? IniText(saved) : c.sized ? IniText(saved) : file);
  }
}

}  // namespace
