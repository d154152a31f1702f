/*
 * Maps an event code of the cover window to its action and tells the main loop whether to go on; a
 * chosen Quitter ends it through QuitRequested, read in the same pass.
 */
#include "app/handle_event.h"

#include "cover/cover_events.h"
#include "cover/cover_menu.h"
#include "cover/cover_window.h"

uint8_t QuitRequested = 0;

int HandleEvent(int32_t code) {
  switch (code) {
    case EventMoved:
      RecordCoverPosition();
      return 1;
    case EventResized:
      RecordCoverSize();
      return 1;
    case EventCloseRequest:
      return 0;
    case EventRightButton:
      // A chosen item comes back later as a posted WM_COMMAND, not from here.
      ShowCoverMenu();
      return 1;
    case EventMenu:
      // An id that matches neither item is ignored.
      if (MenuCommandId() == MenuItemBorderless)
        ToggleCoverFrame();
      else if (MenuCommandId() == MenuItemQuit)
        QuitRequested = 1;
      return 1;
    default:
      return 1;
  }
}
