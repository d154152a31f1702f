// A main-loop pass that runs a whole on-fade, with the real cover window, event layer and fades in
// this process and the simulator bytes set directly: whatever the user does while the fade runs
// is fetched and dropped, and the loop goes on afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/handle_event.h"
#include "app/main_loop.h"
#include "cover/cover_events.h"
#include "cover/cover_menu.h"
#include "cover/cover_state.h"
#include "cover/cover_window.h"
#include "cover/cover_window_win32.h"
#include "link/sim_snapshot.h"
#include "settings/settings.h"

namespace {

bool gMenuOpened = false;

// Should the right-click ever reach the handler, its menu would hold the pass: close it and say so.
void CALLBACK CloseAnyMenu(HWND, UINT, UINT_PTR, DWORD) {
  HWND menu = FindWindowA("#32768", nullptr);
  if (menu != nullptr && IsWindowVisible(menu)) {
    gMenuOpened = true;
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  }
}

BYTE Alpha(HWND w) {
  BYTE alpha = 0;
  DWORD flags = 0;
  GetLayeredWindowAttributes(w, nullptr, &alpha, &flags);
  return alpha;
}

TEST(MainLoopWithFade, EventsDuringAFadeAreDroppedAndTheLoopGoesOn) {
  SetDefaultSettings();
  Settings.TimerOn = 1;
  ClearWindowEvents();
  QuitRequested = 0;
  ASSERT_TRUE(OpenCover());
  SetCoverAlpha(255);
  ShowCover();
  SetCoverTopmost();
  BuildCoverMenu();
  SetCoverFrame(true);
  while (FetchWindowEvent() != EventNone) {
  }
  ClearWindowEvents();
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseAnyMenu);

  // As after a first pass with the link closed; then the bytes say "powered", full dimmer.
  CoverState = {0, 0, 0, false};
  SimSnapshot.Connected = 0;
  SimSnapshot.Avionics = 1;
  SimSnapshot.Power = 1;
  SimSnapshot.Dimmer = 255;

  // Waiting when the pass begins: a move, a close request, a right-click, both menu commands.
  SetWindowPos(CoverWindow, nullptr, 77, 66, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PostMessageA(CoverWindow, WM_CLOSE, 0, 0);
  PostMessageA(CoverWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  PostMessageA(CoverWindow, WM_COMMAND, MAKEWPARAM(MenuItemQuit, 0), 0);
  PostMessageA(CoverWindow, WM_COMMAND, MAKEWPARAM(MenuItemBorderless, 0), 0);

  EXPECT_TRUE(MainLoopPass());
  EXPECT_EQ(Alpha(CoverWindow), 0);  // the fade ran to its end
  EXPECT_TRUE(CoverState.GaugeIsOn);
  EXPECT_EQ(QuitRequested, 0);
  EXPECT_FALSE(gMenuOpened);
  EXPECT_EQ(Borderless, 0);
  EXPECT_EQ(Settings.Border, 1);
  EXPECT_EQ(Settings.PosWindowX, 0);  // the move was not recorded
  EXPECT_EQ(Settings.PosWindowY, 0);

  // Outside a fade the same requests work again.
  SetWindowPos(CoverWindow, nullptr, 78, 67, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(MainLoopPass());
  EXPECT_EQ(Settings.PosWindowX, 78);
  PostMessageA(CoverWindow, WM_CLOSE, 0, 0);
  bool go_on = true;
  for (int pass = 0; pass < 5 && go_on; ++pass) go_on = MainLoopPass();
  EXPECT_FALSE(go_on);

  KillTimer(nullptr, timer);
  CloseCover();
}

}  // namespace
