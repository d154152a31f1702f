// Placing the cover in process: any outline can be created (the system's smallest tracking size does
// not apply), the frame taken away is measured where the client cannot tell it (squeezed to nothing,
// minimised), a minimised window records the place it comes back to, the keyboard stays with the
// cover through the frame step, the arrow keys waiting in the queue join in one nudge, and the keys never
// shrink the black area below 1 by 1.
#include "cover_fixture.h"
#include "process_windows.h"

namespace {

SIZE Outline(HWND w) {
  const RECT r = WindowRect(w);
  return {r.right - r.left, r.bottom - r.top};
}

// The frame that the full frame's style adds around a client, as the system computes it.
SIZE StyleFrameOfFullFrame() {
  RECT r = {0, 0, 0, 0};
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
  return {r.right - r.left, r.bottom - r.top};
}

TEST_F(CoverWindowTest, ASmallStoredSizeGivesExactlyItsOutlineAndTheFrameTakenAwayRebuildsIt) {
  const SIZE frame = StyleFrameOfFullFrame();
  struct Case {
    const char* name;
    int outline_w, outline_h;  // what the stored size asks for (the stored size is this less the frame)
  } cases[] = {
      {"a framed black area of 40 by 30", 40 + frame.cx, 30 + frame.cy},
      {"a 60 by 60 outline", 60, 60},
      {"a 20 by 12 lamp: narrower than the buttons, lower than the caption", 20, 12},
      {"1 by 1", 1, 1},
      {"no outline at all", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDefaultSettings();
    Settings.TailleWindowX = static_cast<int16_t>(c.outline_w - frame.cx);
    Settings.TailleWindowY = static_cast<int16_t>(c.outline_h - frame.cy);
    ASSERT_TRUE(OpenCover());
    EXPECT_EQ(Outline(CoverWindow).cx, c.outline_w);
    EXPECT_EQ(Outline(CoverWindow).cy, c.outline_h);
    SetCoverAlpha(255);
    SetCoverFrame(true);
    // Recorded framed as it was asked for, also where the frame leaves no client.
    RecordCoverSize();
    EXPECT_EQ(Settings.TailleWindowX, c.outline_w - frame.cx);
    EXPECT_EQ(Settings.TailleWindowY, c.outline_h - frame.cy);
    // Taking the frame away measures what it took, also in a direction with no client left.
    SetCoverFrame(false);
    EXPECT_EQ(CoverFrameThickness.Width, frame.cx);
    EXPECT_EQ(CoverFrameThickness.Height, frame.cy);
    EXPECT_EQ(Outline(CoverWindow).cx, c.outline_w);
    EXPECT_EQ(Outline(CoverWindow).cy, c.outline_h);
    CloseCover();
  }
}

TEST_F(CoverWindowTest, TheFrameTakenAwayFromAMinimisedCoverIsTheOneItHad) {
  Settings.TailleWindowX = 200;
  Settings.TailleWindowY = 180;
  OpenAsAtStartUp();
  const SIZE outline = Outline(CoverWindow);
  ShowWindow(CoverWindow, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(CoverWindow));
  ToggleCoverFrame();
  EXPECT_EQ(Borderless, 1);
  EXPECT_EQ(CoverFrameThickness.Width, outline.cx - 200);
  EXPECT_EQ(CoverFrameThickness.Height, outline.cy - 180);
  ShowWindow(CoverWindow, SW_RESTORE);
}

TEST_F(CoverWindowTest, AMinimisedCoverRecordsThePlaceAndSizeItComesBackTo) {
  for (int border : {1, 0}) {
    SCOPED_TRACE(border ? "framed" : "borderless");
    SetDefaultSettings();
    Settings.Border = static_cast<uint8_t>(border);
    OpenAsAtStartUp();
    SetWindowPos(CoverWindow, nullptr, 150, 160, 210, 170, SWP_NOZORDER | SWP_NOACTIVATE);
    const SIZE client = ClientSize(CoverWindow);
    // Minimised before any event of the move is handled.
    ShowWindow(CoverWindow, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(CoverWindow));
    RecordCoverPosition();
    RecordCoverSize();
    EXPECT_EQ(Settings.PosWindowX, 150);
    EXPECT_EQ(Settings.PosWindowY, 160);
    EXPECT_EQ(Settings.TailleWindowX, client.cx);
    EXPECT_EQ(Settings.TailleWindowY, client.cy);
    // Restored, it is where it was recorded.
    ShowWindow(CoverWindow, SW_RESTORE);
    EXPECT_EQ(WindowRect(CoverWindow).left, 150);
    EXPECT_EQ(ClientSize(CoverWindow).cx, client.cx);
    CloseCover();
  }
}

// The file has no maximised state: maximised, and minimised from there, the cover records the place
// and size it had before the maximise, framed or borderless (another program may maximise either).
TEST_F(CoverWindowTest, AMaximisedCoverRecordsItsRestoredOutlineAlsoOnceMinimised) {
  for (int border : {1, 0}) {
    SCOPED_TRACE(border ? "framed" : "borderless");
    SetDefaultSettings();
    Settings.Border = static_cast<uint8_t>(border);
    OpenAsAtStartUp();
    SetWindowPos(CoverWindow, nullptr, 150, 160, 210, 170, SWP_NOZORDER | SWP_NOACTIVATE);
    for (int32_t code : TakeQueued()) HandleEvent(code);
    const SettingsRecord restored = Settings;
    ShowWindow(CoverWindow, SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(CoverWindow));
    for (int32_t code : TakeQueued()) HandleEvent(code);
    for (bool minimised : {false, true}) {
      SCOPED_TRACE(minimised ? "then minimised" : "maximised");
      if (minimised) ShowWindow(CoverWindow, SW_MINIMIZE);
      RecordCoverPosition();
      RecordCoverSize();
      EXPECT_EQ(Settings.PosWindowX, 150);
      EXPECT_EQ(Settings.PosWindowY, 160);
      EXPECT_EQ(Settings.TailleWindowX, restored.TailleWindowX);
      EXPECT_EQ(Settings.TailleWindowY, restored.TailleWindowY);
    }
    ShowWindow(CoverWindow, SW_RESTORE);
    CloseCover();
  }
}

// Another program's window beside the cover, as the simulator's would be: hiding the cover hands
// activation to it, and to another process, so the cover's thread is no longer the foreground one.
struct OtherProgram {
  wintest::ChildProcess Process;
  HWND Window = nullptr;
  bool Start() {
    if (!Process.Start(wintest::ExeDir() + "other_program_window.exe", "", "")) return false;
    return wintest::WaitUntil(
        [&] { return (Window = wintest::ProcessWindow(Process.pid, "OmbrivoTestOther", true)) != nullptr; }, 20000);
  }
};

TEST_F(CoverWindowTest, TheFrameStepGivesTheKeyboardBackToAnActiveCover) {
  OtherProgram other;
  ASSERT_TRUE(other.Start());
  OpenAsAtStartUp();
  SetForegroundWindow(CoverWindow);
  SetActiveWindow(CoverWindow);
  ASSERT_EQ(GetActiveWindow(), CoverWindow);
  for (int toggle = 1; toggle <= 6; ++toggle) {
    SCOPED_TRACE(toggle % 2 ? "frame taken away" : "frame given back");
    ToggleCoverFrame();
    EXPECT_EQ(GetActiveWindow(), CoverWindow);
    EXPECT_EQ(GetFocus(), CoverWindow);
  }
}

LPARAM Repeat() { return LPARAM{1} << 30 | 1; }

TEST_F(CoverWindowTest, WaitingArrowKeysJoinInOneNudgeAndOtherMessagesKeepTheirPlace) {
  OpenAsAtStartUp();
  wintest::PumpMessages(20);
  ClearWindowEvents();
  const RECT start = WindowRect(CoverWindow);
  auto tap = [](WPARAM vk) {
    PostMessageA(CoverWindow, WM_KEYDOWN, vk, 1);
    PostMessageA(CoverWindow, WM_KEYUP, vk, LPARAM{3} << 30 | 1);
  };
  // A key held (its press, repeats and release), another key tapped, a menu command that came in
  // between, two taps, another key's press, and a last tap.
  PostMessageA(CoverWindow, WM_KEYDOWN, VK_LEFT, 1);
  for (int i = 0; i < 4; ++i) PostMessageA(CoverWindow, WM_KEYDOWN, VK_LEFT, Repeat());
  PostMessageA(CoverWindow, WM_KEYUP, VK_LEFT, LPARAM{3} << 30 | 1);
  tap(VK_DOWN);
  PostMessageA(CoverWindow, WM_COMMAND, MAKEWPARAM(MenuItemQuit, 0), 0);
  tap(VK_LEFT);
  tap(VK_LEFT);
  PostMessageA(CoverWindow, WM_KEYDOWN, VK_HOME, 1);
  tap(VK_UP);

  auto next = [](DWORD budget_ms = 3000) { return FetchNextOf({WM_KEYDOWN, WM_KEYUP, EventMenu}, budget_ms); };
  EXPECT_EQ(next(), WM_KEYDOWN);
  EXPECT_EQ(WindowRect(CoverWindow).left, start.left - 5) << "the press and its four repeats";
  EXPECT_EQ(WindowRect(CoverWindow).top, start.top + 1) << "the other key's tap joins them";
  EXPECT_EQ(next(), EventMenu) << "the releases are taken with the presses";
  EXPECT_EQ(next(), WM_KEYDOWN);
  EXPECT_EQ(WindowRect(CoverWindow).left, start.left - 7) << "two taps after the command";
  EXPECT_EQ(WindowRect(CoverWindow).top, start.top + 1) << "another key's press ends the run";
  EXPECT_EQ(next(), WM_KEYDOWN);
  EXPECT_EQ(next(), WM_KEYDOWN);
  EXPECT_EQ(WindowRect(CoverWindow).top, start.top);
  EXPECT_EQ(next(300), EventNone) << "its release was taken too";
}

// Ctrl (with Shift for 10 px) held in this thread's key state, as the keyboard would hold it.
struct HeldKeys {
  BYTE saved[256] = {};
  HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved);
    BYTE held[256];
    std::copy(std::begin(saved), std::end(saved), held);
    for (int k : keys) held[k] = 0x80;
    SetKeyboardState(held);
  }
  ~HeldKeys() { SetKeyboardState(saved); }
};

void Press(WPARAM vk) {
  PostMessageA(CoverWindow, WM_KEYDOWN, vk, 1);
  PostMessageA(CoverWindow, WM_KEYUP, vk, 0);
  while (FetchWindowEvent() != EventNone) {
  }
}

TEST_F(CoverWindowTest, CtrlArrowsStopAtABlackAreaOfOnePixel) {
  for (int border : {0, 1}) {
    SCOPED_TRACE(border ? "framed" : "borderless");
    SetDefaultSettings();
    Settings.Border = static_cast<uint8_t>(border);
    Settings.TailleWindowX = 25;
    Settings.TailleWindowY = 14;
    OpenAsAtStartUp();
    {
      HeldKeys ctrl_shift({VK_CONTROL, VK_SHIFT});
      for (int i = 0; i < 5; ++i) Press(VK_LEFT);
      for (int i = 0; i < 5; ++i) Press(VK_UP);
    }
    EXPECT_EQ(ClientSize(CoverWindow).cx, 1);
    EXPECT_EQ(ClientSize(CoverWindow).cy, 1);
    {
      HeldKeys ctrl({VK_CONTROL});
      Press(VK_LEFT);
      Press(VK_UP);
      EXPECT_EQ(ClientSize(CoverWindow).cx, 1);
      EXPECT_EQ(ClientSize(CoverWindow).cy, 1);
      Press(VK_RIGHT);
      Press(VK_DOWN);
    }
    EXPECT_EQ(ClientSize(CoverWindow).cx, 2);
    EXPECT_EQ(ClientSize(CoverWindow).cy, 2);
    CloseCover();
  }
}

}  // namespace

namespace {

DWORD WINAPI MoveFromAnotherThread(void*) {
  SetWindowPos(CoverWindow, nullptr, 10, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

// A cover shown partly off the screen, then moved at once in one of the ways a move can come: a move
// of the kind a window manager makes (from the cover's own thread, outside anything the cover does)
// is put back; another program's move (here another thread's, which reaches the cover as a sent
// message) and a move by the user's key are kept. Without a window manager nothing else moves the
// cover meanwhile, which is why a desktop session does not run this.
TEST_F(CoverWindowTest, AMoveJustAfterTheShowIsPutBackOnlyWhenNoOneAskedForIt) {
  struct Case {
    const char* name;
    int how;  // 0: as a window manager, 1: another thread, 2: an arrow key
    long want_x, want_y;
  } cases[] = {
      {"pulled onto the screen as a window manager does", 0, -80, 200},
      {"moved onto the screen by another program", 1, 10, 250},
      {"moved by the user's arrow key", 2, -79, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDefaultSettings();
    Settings.PosWindowX = -80;
    Settings.PosWindowY = 200;
    OpenAsAtStartUp();
    ASSERT_EQ(WindowRect(CoverWindow).left, -80);
    const RECT shown = WindowRect(CoverWindow);
    if (c.how == 0) {
      SetWindowPos(CoverWindow, nullptr, 0, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (c.how == 1) {
      HANDLE mover = CreateThread(nullptr, 0, MoveFromAnotherThread, nullptr, 0, nullptr);
      ASSERT_NE(mover, nullptr);
      // The move is a sent message: it is carried out while this thread takes its messages.
      while (MsgWaitForMultipleObjects(1, &mover, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        wintest::PumpMessages(1);
      CloseHandle(mover);
    } else {
      PostMessageA(CoverWindow, WM_KEYDOWN, VK_RIGHT, 1);
    }
    EXPECT_TRUE(wintest::WaitUntil(
        [&] { return WindowRect(CoverWindow).left == c.want_x && WindowRect(CoverWindow).top == c.want_y; }, 3000))
        << WindowRect(CoverWindow).left << "," << WindowRect(CoverWindow).top;
    // And it stays there: a put-back is a message posted to this thread, so once the queue has
    // been emptied it has been handled, had one been posted.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(WindowRect(CoverWindow).left, c.want_x);
    EXPECT_EQ(WindowRect(CoverWindow).right - WindowRect(CoverWindow).left, shown.right - shown.left);
    CloseCover();
    wintest::PumpMessages(20);
  }
}

}  // namespace
