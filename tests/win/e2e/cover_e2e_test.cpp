// The real Ombrivo.exe, driven from outside: what its window looks like after start-up, the frame
// switch, moves and resizes, the menu by keyboard, and the settings file it leaves at exit.
#include <gtest/gtest.h>

#include "ombrivo_process.h"
#include "x_window_win32.h"

namespace {

using namespace wintest;

constexpr DWORD kCreateStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

// Outer size of a framed window around a client of w by h, as the window's own system computes it.
SIZE FramedOuter(int w, int h) {
  RECT r = {0, 0, w, h};
  AdjustWindowRectEx(&r, kCreateStyle, FALSE, 0);
  return {r.right - r.left, r.bottom - r.top};
}

void ExpectIni(const OmbrivoProcess& p, const IniValues& v) {
  std::string bytes;
  ASSERT_TRUE(p.ReadIni(bytes));
  EXPECT_EQ(bytes, IniText(v));
}

// Chooses from the menu the way a user does (right-click in the cover, arrow keys, Return) until
// done() holds. Under Wine without a window manager the display's late answers to a hide and show
// (start-up's frame step, a frame toggle) can cancel a menu that has just opened: like a user, it
// opens the menu on a cover at rest, and tries again once a menu has gone without effect (each such
// try cost 3 s, 30 s and more in a busy suite, when the menu was opened at once).
template <class Done>
bool ChooseFromMenu(OmbrivoProcess& p, const char* keys, Done done) {
  const ULONGLONG end = GetTickCount64() + 20000;
  while (GetTickCount64() < end) {
    if (!WaitXRests(p.Window, 200) || !p.WaitEventsHandled()) return false;
    PostMessageA(p.Window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    PostMessageA(p.Window, WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    HWND menu = nullptr;
    if (wintest::WaitUntil([&] { return (menu = OpenMenuOf(p.Process.pid)) != nullptr; }, 10000))
      PressMenuKeys(menu, keys);
    if (wintest::WaitUntil([&] { return done() && OpenMenuOf(p.Process.pid) == nullptr; }, 3000)) return true;
    if (!wintest::WaitUntil([&] { return OpenMenuOf(p.Process.pid) == nullptr; }, 3000)) return false;
  }
  return false;
}

TEST(CoverExe, WithoutSettingsFileOpensAtDefaultsAndSavesThemOnClose) {
  OmbrivoProcess p;
  ASSERT_TRUE(p.MakeFolder("defaults"));
  ASSERT_TRUE(p.Launch());
  HWND w = p.Window;
  const RECT r = WindowRectOf(w);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(ClientSizeOf(w).cx, 290);
  EXPECT_EQ(ClientSizeOf(w).cy, 290);
  const SIZE outer = FramedOuter(290, 290);
  EXPECT_EQ(r.right - r.left, outer.cx);
  EXPECT_EQ(r.bottom - r.top, outer.cy);
  EXPECT_EQ(Style(w) & 0x00CF0000u, 0x00CF0000u);
  EXPECT_EQ(OwnExStyle(w), static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TOPMOST));
  EXPECT_EQ(LayeredAlpha(w), 255);
  EXPECT_EQ(TitleBytes(w), kTitleNotConnected);
  EXPECT_FALSE(wintest::FileExists(p.IniPath()));  // read at start, written only at exit

  ASSERT_TRUE(p.CloseAfterEvents());
  ExpectIni(p, IniValues{});
}

TEST(CoverExe, BorderZeroStartsBorderlessOverTheFramedOutlineAndSavesTheCorrectedSize) {
  IniValues start;
  start.pos_x = 20;
  start.pos_y = 30;
  start.border = 0;
  const std::string ini = IniText(start);
  OmbrivoProcess p;
  ASSERT_TRUE(p.MakeFolder("border0", ini));
  ASSERT_TRUE(p.Launch());
  HWND w = p.Window;
  ASSERT_TRUE(Frameless(w));
  const SIZE outer = FramedOuter(290, 290);
  const RECT r = WindowRectOf(w);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(ClientSizeOf(w).cx, outer.cx);
  EXPECT_EQ(ClientSizeOf(w).cy, outer.cy);
  EXPECT_EQ(OwnExStyle(w), static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TOPMOST));
  EXPECT_EQ(LayeredAlpha(w), 255);

  ASSERT_TRUE(p.CloseAfterEvents());
  IniValues saved = start;
  // The borderless client (the framed outline) less the frame as this system draws it.
  const SIZE frame = {outer.cx - 290, outer.cy - 290};
  saved.size_x = outer.cx - frame.cx;
  saved.size_y = outer.cy - frame.cy;
  ExpectIni(p, saved);
}

TEST(CoverExe, FrameToggledTwiceRestoresTheFrameAndSavesBorder1) {
  IniValues start;
  start.border = 2;
  const std::string ini = IniText(start);
  OmbrivoProcess p;
  ASSERT_TRUE(p.MakeFolder("toggle", ini));
  ASSERT_TRUE(p.Launch());
  HWND w = p.Window;
  const RECT outline = WindowRectOf(w);

  PostMessageA(w, WM_COMMAND, MAKEWPARAM(1, 0), 0);
  // The frame step sets the style, then has the system lay out the frame anew: the pass after it is
  // when both are done (another process may see the new style a moment before the new client area).
  ASSERT_TRUE(wintest::WaitUntil([&] { return Frameless(w) && IsWindowVisible(w); }, 5000));
  ASSERT_TRUE(p.WaitEventsHandled());
  EXPECT_TRUE(SameRect(outline, WindowRectOf(w)));
  EXPECT_EQ(ClientSizeOf(w).cx, outline.right - outline.left);

  PostMessageA(w, WM_COMMAND, MAKEWPARAM(1, 0), 0);
  ASSERT_TRUE(wintest::WaitUntil([&] { return Framed(w) && IsWindowVisible(w); }, 5000));
  ASSERT_TRUE(p.WaitEventsHandled());
  EXPECT_TRUE(SameRect(outline, WindowRectOf(w)));
  EXPECT_EQ(ClientSizeOf(w).cx, 290);
  EXPECT_EQ(ClientSizeOf(w).cy, 290);
  EXPECT_EQ(OwnExStyle(w), static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TOPMOST));

  ASSERT_TRUE(p.CloseAfterEvents());
  ExpectIni(p, IniValues{});  // Border 2 became 1
}

TEST(CoverExe, MoveAndResizeAreRecordedAndSaved) {
  OmbrivoProcess p;
  ASSERT_TRUE(p.MakeFolder("move"));
  ASSERT_TRUE(p.Launch());
  HWND w = p.Window;
  // Each change is made on a cover the display shows where Win32 has it: a window manager's late
  // answer to the one before gives the old place, which Wine takes for the window's (a busy openbox
  // put the cover back at 100,120 after the move to 140,160).
  constexpr DWORD kRestMs = 200;
  ASSERT_TRUE(WaitXRests(w, kRestMs));
  ASSERT_TRUE(p.WaitEventsHandled());
  SetWindowPos(w, nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitXRests(w, kRestMs));
  SetWindowPos(w, nullptr, 140, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitXRests(w, kRestMs));
  SetWindowPos(w, nullptr, 0, 0, 350, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitXRests(w, kRestMs));
  const RECT r = WindowRectOf(w);
  ASSERT_EQ(r.left, 140);
  const SIZE client = ClientSizeOf(w);

  ASSERT_TRUE(p.CloseAfterEvents());
  IniValues saved;
  saved.pos_x = 140;
  saved.pos_y = 160;
  saved.size_x = client.cx;
  saved.size_y = client.cy;
  ExpectIni(p, saved);
}

// Quit maximised, it is saved as the window it was before the maximise, and comes back as that: not
// as a screen-sized black window above everything.
TEST(CoverExe, MaximisedIsSavedAndReopensAsTheNormalWindowItWas) {
  OmbrivoProcess p;
  ASSERT_TRUE(p.MakeFolder("maximised", IniText(120, 90, 200, 150, 0)));
  ASSERT_TRUE(p.Launch());
  const RECT r = WindowRectOf(p.Window);
  const SIZE client = ClientSizeOf(p.Window);
  ShowWindow(p.Window, SW_MAXIMIZE);
  ASSERT_TRUE(wintest::WaitUntil([&] { return IsZoomed(p.Window) != FALSE; }, 5000));
  // A window manager gives a maximised window its own place and size, a moment later.
  ASSERT_TRUE(WaitXAgrees(p.Window));
  ASSERT_TRUE(p.WaitEventsHandled());
  ASSERT_FALSE(SameRect(WindowRectOf(p.Window), r));
  ASSERT_TRUE(p.CloseAfterEvents());
  EXPECT_EQ(p.IniBytes(), IniText(120, 90, 200, 150, 0));

  // Same folder, next start.
  OmbrivoProcess again;
  again.Dir = p.Dir;
  p.Dir.clear();
  ASSERT_TRUE(again.Launch());
  EXPECT_FALSE(IsZoomed(again.Window));
  EXPECT_EQ(WindowRectOf(again.Window).left, r.left);
  EXPECT_EQ(WindowRectOf(again.Window).top, r.top);
  EXPECT_EQ(ClientSizeOf(again.Window).cx, client.cx);
  EXPECT_EQ(ClientSizeOf(again.Window).cy, client.cy);
  ASSERT_TRUE(again.CloseAfterEvents());
}

// Borderless by the menu, then ended once by a close request and once by "Quitter": the same
// exit path, the same file, the size corrected by the frame measured when it was taken away.
TEST(CoverExe, MenuByKeyboardAndBothWaysOutSaveTheSameFile) {
  std::string files[2];
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "close request" : "Quitter");
    OmbrivoProcess p;
    ASSERT_TRUE(p.MakeFolder("menu"));
    ASSERT_TRUE(p.Launch());
    HWND w = p.Window;
    const RECT outline = WindowRectOf(w);
    ASSERT_TRUE(ChooseFromMenu(p, "vr", [&] { return Frameless(w) && IsWindowVisible(w); }));  // "Sans Bordure"
    if (way == 0) {
      ASSERT_TRUE(p.CloseAfterEvents());
    } else {
      ASSERT_TRUE(ChooseFromMenu(p, "vvr", [&] { return !p.Process.Running(); }));  // "Quitter"
      DWORD code = 1234;
      ASSERT_TRUE(p.WaitExit(&code));
      EXPECT_EQ(code, 0u);
    }
    IniValues saved;
    const SIZE frame = {FramedOuter(290, 290).cx - 290, FramedOuter(290, 290).cy - 290};
    saved.size_x = outline.right - outline.left - frame.cx;
    saved.size_y = outline.bottom - outline.top - frame.cy;
    saved.border = 0;
    ExpectIni(p, saved);
    ASSERT_TRUE(p.ReadIni(files[way]));
  }
  EXPECT_EQ(files[0], files[1]);
}

}  // namespace
