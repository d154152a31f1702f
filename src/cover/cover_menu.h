// The cover's right-click popup menu, as the rest of the program sees it (Win32 layer:
// cover_menu_win32.cpp). Never attached to the window as a menu bar.
#pragma once

#include <cstdint>

// Item ids of the menu; a chosen item comes back as EventMenu with one of these.
constexpr uint16_t MenuItemBorderless = 1;  // "Sans Bordure"
constexpr uint16_t MenuItemQuit = 2;        // "Quitter"

// Creates the menu with its two items; without a menu no item is added.
void BuildCoverMenu();
// Sets the check mark of "Sans Bordure" from Borderless and tracks the menu at the cursor;
// returns once the menu has closed.
void ShowCoverMenu();
