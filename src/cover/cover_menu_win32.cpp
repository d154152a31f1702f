// The cover's right-click popup menu: switch the frame, or quit. Never attached as a menu bar.
#include "cover/cover_menu.h"

#include <windows.h>

#include "cover/cover_menu_win32.h"
#include "cover/cover_window.h"
#include "cover/cover_window_win32.h"

HMENU CoverMenu = nullptr;

void BuildCoverMenu() {
  CoverMenu = CreatePopupMenu();
  if (CoverMenu == nullptr) return;
  AppendMenuA(CoverMenu, MF_STRING, MenuItemBorderless, "Sans Bordure");
  AppendMenuA(CoverMenu, MF_STRING, MenuItemQuit, "Quitter");
}

void ShowCoverMenu() {
  if (CoverWindow == nullptr || CoverMenu == nullptr) return;
  MENUITEMINFOA item = {};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STATE;
  GetMenuItemInfoA(CoverMenu, MenuItemBorderless, FALSE, &item);
  if (Borderless == 1)
    item.fState |= MFS_CHECKED;
  else
    item.fState &= ~static_cast<UINT>(MFS_CHECKED);
  SetMenuItemInfoA(CoverMenu, MenuItemBorderless, FALSE, &item);

  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  // The menu needs the foreground to close when the user clicks elsewhere.
  SetForegroundWindow(CoverWindow);
  // A chosen item arrives later as a posted WM_COMMAND, which the event layer turns into EventMenu.
  TrackPopupMenu(CoverMenu, TPM_RIGHTBUTTON, cursor.x - 1, cursor.y - 1, 0, CoverWindow, nullptr);
}
