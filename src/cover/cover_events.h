// The cover window's events: the queue its window procedure fills, the menu command it records, and
// the non-blocking fetch that the main loop and the fades use. What an event makes the program do is
// the application's (app/handle_event.h).
#pragma once

#include <cstdint>

// Event codes. Queued codes are the numbers of the messages that cause them; a message for which
// nothing was recorded comes back as its own number (a right-button press so gives 516).
constexpr int32_t EventNone = 0;
constexpr int32_t EventMoved = 3;          // WM_MOVE
constexpr int32_t EventResized = 5;        // WM_SIZE, not when minimised
constexpr int32_t EventCloseRequest = 16;  // WM_CLOSE
constexpr int32_t EventRightButton = 516;  // WM_RBUTTONDOWN in the client area
constexpr int32_t EventMenu = 13101;       // a menu command; its item id is MenuCommandId()

// Adds code to the queue, unless the newest entry still waiting holds the same code: a burst
// of moves leaves one entry, and the handler reads the window when it takes it.
void QueueWindowEvent(int32_t code);
// Removes the oldest queued entry into code; false when the queue is empty.
bool TakeQueuedWindowEvent(int32_t& code);
// Empties the queue and forgets any menu command (start of a test, or of the process).
void ClearWindowEvents();

// Called by the window procedure for a menu command (WM_COMMAND with lParam 0).
void RecordMenuCommand(uint16_t item_id);
// Item id of the command that the last FetchWindowEvent returned as EventMenu.
uint16_t MenuCommandId();

// One event, or EventNone when nothing is pending; never waits. Queued events go before
// waiting messages, and take none. Otherwise the key messages that carry no command waiting at the
// head of the queue (a held key's repeats) are taken and dispatched, then at most one message more.
int32_t FetchWindowEvent();
