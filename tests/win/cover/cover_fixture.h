// The real cover window inside the test process, brought up the way start-up does it (without the
// link workers), and torn down after each test.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/handle_event.h"
#include "cover/cover_corners_win32.h"
#include "cover/cover_events.h"
#include "cover/cover_menu.h"
#include "cover/cover_menu_win32.h"
#include "cover/cover_window.h"
#include "cover/cover_window_win32.h"
#include "settings/settings.h"
#include "win_test_support.h"

class CoverWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    ClearWindowEvents();
    Borderless = 0;
    CoverFrameThickness = {8, 34};
  }
  void TearDown() override {
    CloseCover();
    wintest::PumpMessages(20);
    ClearWindowEvents();
  }
  // Start-up steps 4 to 8 and 12.
  void OpenAsAtStartUp() {
    ASSERT_TRUE(OpenCover());
    SetCoverAlpha(255);
    ShowCover();
    SetCoverTopmost();
    if (CoverMenu == nullptr) BuildCoverMenu();
    SetCoverFrame(Settings.Border != 0);
  }
  // The next event that is one of wanted, fetched the way the main loop does (other events and
  // messages are skipped); EventNone when none came within budget_ms.
  static int32_t FetchNextOf(std::initializer_list<int32_t> wanted, DWORD budget_ms = 3000) {
    const ULONGLONG end = GetTickCount64() + budget_ms;
    for (;;) {
      const int32_t code = FetchWindowEvent();
      for (int32_t w : wanted)
        if (code == w) return code;
      if (code != EventNone) continue;
      if (GetTickCount64() >= end) return EventNone;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
  }
  static std::vector<int32_t> TakeQueued() {
    std::vector<int32_t> out;
    int32_t code;
    while (TakeQueuedWindowEvent(code)) out.push_back(code);
    return out;
  }
};

inline RECT WindowRect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}
inline SIZE ClientSize(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  return {r.right - r.left, r.bottom - r.top};
}
inline DWORD Style(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)); }
// The system adds WS_EX_WINDOWEDGE to any window with a sizing border and takes it away with the
// border; everything else in the word is ours.
inline DWORD OwnExStyle(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE)) & ~WS_EX_WINDOWEDGE; }
inline BYTE Alpha(HWND w) {
  BYTE alpha = 0;
  DWORD flags = 0;
  GetLayeredWindowAttributes(w, nullptr, &alpha, &flags);
  return flags == LWA_ALPHA ? alpha : 0xEE;  // 0xEE: not a plain alpha
}
inline std::string TitleBytes(HWND w) {
  char text[256] = {};
  int n = GetWindowTextA(w, text, sizeof text);
  return std::string(text, n > 0 ? n : 0);
}
inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
