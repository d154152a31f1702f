// Placing the cover in process: any outline can be created (the system's smallest tracking size does
// not apply), the frame taken away is measured where the client cannot tell it (squeezed to nothing,
// minimised), a minimised window records the place it comes back to, the keyboard stays with the
// cover through the frame step, the arrow keys waiting in the queue join in one nudge, and the keys never
// shrink the black area below 1 by 1.
#include "cover_fixture.h"
#include "key_input.h"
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
      {"no outline at all: shown 1 by 1 for the run, the file's numbers kept", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDefaultSettings();
    Settings.TailleWindowX = static_cast<int16_t>(c.outline_w - frame.cx);
    Settings.TailleWindowY = static_cast<int16_t>(c.outline_h - frame.cy);
    // An outline of nothing could not be seen or clicked: it is shown 1 pixel wide and high.
    const LONG shown_w = c.outline_w > 0 ? c.outline_w : 1, shown_h = c.outline_h > 0 ? c.outline_h : 1;
    ASSERT_TRUE(OpenCover());
    EXPECT_EQ(Outline(CoverWindow).cx, shown_w);
    EXPECT_EQ(Outline(CoverWindow).cy, shown_h);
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
    EXPECT_EQ(Outline(CoverWindow).cx, shown_w);
    EXPECT_EQ(Outline(CoverWindow).cy, shown_h);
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
  // between, two taps, another key's press (Home, which nudges nothing), and a last tap.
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
  EXPECT_EQ(WindowRect(CoverWindow).top, start.top) << "that key, which carries no command, goes with the last tap";
  EXPECT_EQ(next(300), EventNone) << "its release was taken too";
}

// The cover with the keyboard, as the user's click gives it, so SendInput's keys reach its queue.
bool GiveCoverTheKeyboard() {
  SetForegroundWindow(CoverWindow);
  SetActiveWindow(CoverWindow);
  SetFocus(CoverWindow);
  return wintest::WaitUntil([] { return GetForegroundWindow() == CoverWindow && GetFocus() == CoverWindow; }, 5000);
}

// What the keyboard sends while a key is held: a press again and again. A SendInput key-down of a key
// already down comes with the repeat bit (lParam bit 30), Shift's too, as Windows repeats a held
// Shift; that is how the tests of held keys send them.
TEST_F(CoverWindowTest, SentKeyDownsOfAKeyAlreadyDownComeAsItsRepeats) {
  OpenAsAtStartUp();
  ASSERT_TRUE(GiveCoverTheKeyboard());
  wintest::PumpMessages(20);
  wintest::SendKeys({wintest::KeyEvent(VK_SHIFT, false), wintest::KeyEvent(VK_SHIFT, false),
                     wintest::KeyEvent(VK_SHIFT, false), wintest::KeyEvent(VK_SHIFT, true)});
  std::vector<bool> repeats;
  MSG msg;
  ASSERT_TRUE(wintest::WaitUntil(
      [&] {
        while (PeekMessageA(&msg, CoverWindow, WM_KEYDOWN, WM_KEYUP, PM_REMOVE))
          if (msg.message == WM_KEYDOWN) repeats.push_back((msg.lParam & (LPARAM{1} << 30)) != 0);
        return repeats.size() == 3;
      },
      3000));
  EXPECT_EQ(repeats, (std::vector<bool>{false, true, true}));
}

// Keys that carry no command, however many wait (a held Shift's, Ctrl's, Alt's or letter's repeats,
// with the characters made of a letter's), go with the fetch that takes what comes behind them: an
// arrow moves or sizes the cover by its step, with the modifiers of its own moment, within two
// fetches (one for each of them, the repeats would hold it for sixty), and Alt+F4 behind a held Alt's
// repeats is a close request within three (the system posts its command, which makes the request).
TEST_F(CoverWindowTest, AnArrowOrACloseBehindAHeldKeysRepeatsComesWithinTwoOrThreeFetches) {
  using wintest::KeyEvent;
  struct Case {
    const char* name;
    WORD held;
    WORD key;           // pressed while held is down, or just after held was let go
    bool let_go_first;  // held let go before key is pressed
    long dx, dw;        // what key does to the cover; both 0: a close request
    int fetches;        // within which it does it
  } cases[] = {
      {"Shift held, then Left", VK_SHIFT, VK_LEFT, false, -10, 0, 2},
      {"Ctrl held, then Right", VK_CONTROL, VK_RIGHT, false, 0, 1, 2},
      {"a letter held, then Left", 'A', VK_LEFT, false, -1, 0, 2},
      {"Shift held and let go, then Left", VK_SHIFT, VK_LEFT, true, -1, 0, 2},
      {"Alt held, then F4", VK_MENU, VK_F4, false, 0, 0, 3},
  };
  OpenAsAtStartUp();
  ASSERT_TRUE(GiveCoverTheKeyboard());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FetchNextOf({}, 100);
    ClearWindowEvents();
    const RECT start = WindowRect(CoverWindow);
    std::vector<INPUT> keys(61, KeyEvent(c.held, false));
    if (c.let_go_first) keys.push_back(KeyEvent(c.held, true));
    keys.push_back(KeyEvent(c.key, false));
    keys.push_back(KeyEvent(c.key, true));
    if (!c.let_go_first) keys.push_back(KeyEvent(c.held, true));
    wintest::SendKeys(keys);
    const bool closes = c.dx == 0 && c.dw == 0;
    bool closed = false;
    auto done = [&] {
      const RECT now = WindowRect(CoverWindow);
      return closes ? closed : now.left != start.left || now.right != start.right;
    };
    int fetches = 0;
    const ULONGLONG end = GetTickCount64() + 5000;
    while (!done() && GetTickCount64() < end) {
      const int32_t code = FetchWindowEvent();
      if (code == EventNone) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        continue;
      }
      ++fetches;
      closed = closed || code == EventCloseRequest;
    }
    ASSERT_TRUE(done());
    EXPECT_LE(fetches, c.fetches);
    // Where the step puts it (the first case leaves the cover partly off the screen, and a window
    // manager may pull it on at the next size, which the cover puts back), and nothing more comes of
    // the keys.
    const RECT want = {start.left + c.dx, start.top, start.right + c.dx + c.dw, start.bottom};
    for (const ULONGLONG settle_end = GetTickCount64() + 3000; GetTickCount64() < settle_end;) {
      const RECT now = WindowRect(CoverWindow);
      if (EqualRect(&now, &want)) break;
      FetchNextOf({}, 20);
    }
    FetchNextOf({}, 100);
    const RECT end_rect = WindowRect(CoverWindow);
    EXPECT_EQ(end_rect.left, start.left + c.dx);
    EXPECT_EQ(end_rect.right, start.right + c.dx + c.dw);
    EXPECT_EQ(end_rect.top, start.top);
    EXPECT_EQ(end_rect.bottom, start.bottom);
  }
}

// Keys that carry no command leave every other message its turn: each command comes in its fetch,
// one a fetch, and the keys behind a right-click wait for the menu its handling opens, which takes
// them (Escape closes it, a letter picks an item).
TEST_F(CoverWindowTest, KeysThatCarryNoCommandLeaveEveryOtherMessageItsTurn) {
  OpenAsAtStartUp();
  wintest::PumpMessages(20);
  ClearWindowEvents();
  const RECT start = WindowRect(CoverWindow);
  auto repeats = [](WPARAM vk, int n) {
    for (int i = 0; i < n; ++i) PostMessageA(CoverWindow, WM_KEYDOWN, vk, Repeat());
  };
  repeats(VK_SHIFT, 5);
  PostMessageA(CoverWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  repeats(VK_SHIFT, 5);
  PostMessageA(CoverWindow, WM_COMMAND, MAKEWPARAM(MenuItemQuit, 0), 0);
  repeats('A', 3);
  PostMessageA(CoverWindow, WM_CHAR, 'a', Repeat());
  PostMessageA(CoverWindow, WM_KEYDOWN, VK_LEFT, 1);
  PostMessageA(CoverWindow, WM_KEYUP, VK_LEFT, LPARAM{3} << 30 | 1);
  PostMessageA(CoverWindow, WM_CLOSE, 0, 0);

  EXPECT_EQ(FetchWindowEvent(), EventRightButton);
  MSG next;
  ASSERT_TRUE(PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(next.message, static_cast<UINT>(WM_KEYDOWN)) << "the keys after the right-click wait for its menu";
  EXPECT_EQ(FetchWindowEvent(), EventMenu);
  EXPECT_EQ(MenuCommandId(), MenuItemQuit);
  EXPECT_EQ(FetchWindowEvent(), WM_KEYDOWN);
  EXPECT_EQ(WindowRect(CoverWindow).left, start.left - 1) << "the Left behind the letter's repeats";
  EXPECT_EQ(FetchWindowEvent(), EventMoved);
  EXPECT_EQ(FetchNextOf({EventCloseRequest}, 300), EventCloseRequest);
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
