// The right-click menu in process: its items, the check mark that follows Borderless, where it
// opens, and a chosen item coming back as EventMenu. A thread timer runs inside the menu's own
// modal loop to look at the open menu and close it.
#include "cover_fixture.h"
#include "pointer_input.h"

namespace {

struct OpenMenuSeen {
  bool menu_window_visible = false;
  RECT menu_rect = {};
  bool item1_checked = false;
  bool item2_checked = false;
  const char* keys = "e";  // keys pressed in the open menu: v down, r return, e escape
};

OpenMenuSeen gSeen;

BOOL CALLBACK FindVisibleMenu(HWND w, LPARAM out) {
  char cls[16] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (std::string(cls) == "#32768" && IsWindowVisible(w)) {
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK LookAtOpenMenu(HWND, UINT, UINT_PTR id, DWORD) {
  HWND menu = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindVisibleMenu, reinterpret_cast<LPARAM>(&menu));
  if (menu == nullptr) return;  // not drawn yet; the timer comes again
  KillTimer(nullptr, id);
  gSeen.menu_window_visible = true;
  GetWindowRect(menu, &gSeen.menu_rect);
  gSeen.item1_checked = (GetMenuState(CoverMenu, MenuItemBorderless, MF_BYCOMMAND) & MF_CHECKED) != 0;
  gSeen.item2_checked = (GetMenuState(CoverMenu, MenuItemQuit, MF_BYCOMMAND) & MF_CHECKED) != 0;
  for (const char* k = gSeen.keys; *k; ++k) {
    const WPARAM vk = *k == 'v' ? VK_DOWN : *k == 'r' ? VK_RETURN : VK_ESCAPE;
    PostMessageA(menu, WM_KEYDOWN, vk, 0);
    PostMessageA(menu, WM_KEYUP, vk, 0);
  }
}

// Opens the menu as the right-button event does; returns once it has closed.
void ShowMenuAndLook(const char* keys = "e") {
  gSeen = OpenMenuSeen{};
  gSeen.keys = keys;
  SetTimer(nullptr, 0, 20, LookAtOpenMenu);
  ShowCoverMenu();
}

TEST_F(CoverWindowTest, MenuHasTheTwoItemsInOrder) {
  OpenAsAtStartUp();
  ASSERT_NE(CoverMenu, nullptr);
  ASSERT_EQ(GetMenuItemCount(CoverMenu), 2);
  const char* texts[] = {"Sans Bordure", "Quitter"};
  for (UINT pos = 0; pos < 2; ++pos) {
    char text[64] = {};
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfoA(CoverMenu, pos, TRUE, &item));
    EXPECT_EQ(item.wID, pos + 1);
    EXPECT_EQ(item.fType, static_cast<UINT>(MFT_STRING));
    EXPECT_STREQ(text, texts[pos]);
  }
  EXPECT_EQ(GetMenu(CoverWindow), nullptr);  // never a menu bar
}

TEST_F(CoverWindowTest, CheckMarkFollowsBorderlessAndTheMenuOpensAtTheCursor) {
  OpenAsAtStartUp();
  // The display's own pointer, moved as a user's is. Under Wine SetCursorPos may leave the display's
  // pointer where it was (the warp is refused while another client holds the pointer, as on a busy
  // session) and still reads back as asked for 100 ms; the menu then opens where the pointer is. An
  // earlier program's refused warp to this very place reads back so too, before xdotool's move has
  // come (the menu opened at 189,170 on a busy openbox). So the pointer first goes to a place no test
  // asks for, read back there, then to its place, which must hold for 200 ms.
  const POINT away = {311, 211}, cursor = {300, 200};
  const auto holds = [](POINT want) {
    if (!wintest::MovePointer(want)) return false;
    ULONGLONG since = 0;
    return wintest::WaitUntil(
        [&] {
          POINT at;
          if (!GetCursorPos(&at) || at.x != want.x || at.y != want.y) return (since = 0), false;
          if (since == 0) since = GetTickCount64();
          return GetTickCount64() - since >= 200;
        },
        5000);
  };
  ASSERT_TRUE(holds(away)) << "the pointer never stayed at " << away.x << "," << away.y;
  ASSERT_TRUE(holds(cursor)) << "the pointer never stayed at " << cursor.x << "," << cursor.y;
  for (bool borderless : {false, true, false}) {
    SCOPED_TRACE(borderless ? "borderless" : "framed");
    SetCoverFrame(!borderless);
    // Under Wine the display's late answers to the hide and show can cancel a menu opened at
    // once; the main loop would only open it a pass later. Try again until it stays open.
    ASSERT_TRUE(wintest::WaitUntil([] { ShowMenuAndLook(); return gSeen.menu_window_visible; }, 10000));
    EXPECT_EQ(gSeen.item1_checked, borderless);
    EXPECT_FALSE(gSeen.item2_checked);
    EXPECT_EQ(gSeen.menu_rect.left, cursor.x - 1);
    EXPECT_EQ(gSeen.menu_rect.top, cursor.y - 1);
  }
}

TEST_F(CoverWindowTest, ChosenItemComesBackLaterAsEventMenu) {
  OpenAsAtStartUp();
  wintest::PumpMessages(20);
  ClearWindowEvents();
  struct Case {
    const char* keys;
    uint16_t id;
  };
  for (const Case& c : {Case{"vr", MenuItemBorderless}, Case{"vvr", MenuItemQuit}}) {
    SCOPED_TRACE(c.keys);
    // A menu cancelled by the display before the keys arrive gives no command: open it again.
    int32_t code = EventNone;
    ASSERT_TRUE(wintest::WaitUntil(
        [&] {
          ShowMenuAndLook(c.keys);
          return gSeen.menu_window_visible && (code = FetchNextOf({EventMenu}, 1000)) == EventMenu;
        },
        10000));
    EXPECT_EQ(MenuCommandId(), c.id);
  }
}

}  // namespace
