#include <cstdint>
#include <deque>

#include "cover/cover_events.h"
#include "cover/message_pump.h"

namespace {

std::deque<int32_t> gEventQueue;
bool gMenuCommandRecorded = false;
uint16_t gMenuCommandId = 0;

}  // namespace

void QueueWindowEvent(int32_t code) {
  // Only the newest entry is compared: 3, 3, 5, 3 queues as 3, 5, 3.
  if (!gEventQueue.empty() && gEventQueue.back() == code) return;
  gEventQueue.push_back(code);
}

bool TakeQueuedWindowEvent(int32_t& code) {
  if (gEventQueue.empty()) return false;
  code = gEventQueue.front();
  gEventQueue.pop_front();
  return true;
}

void ClearWindowEvents() {
  gEventQueue.clear();
  gMenuCommandRecorded = false;
  gMenuCommandId = 0;
}

void RecordMenuCommand(uint16_t item_id) {
  gMenuCommandRecorded = true;
  gMenuCommandId = item_id;
}

uint16_t MenuCommandId() { return gMenuCommandId; }

int32_t FetchWindowEvent() {
  gMenuCommandRecorded = false;
  gMenuCommandId = 0;
  int32_t code = EventNone;
  if (TakeQueuedWindowEvent(code)) return code;
  // Keys that carry no command go with this fetch, however many wait: a held Shift, Ctrl or letter
  // repeats faster than the passes come (about 30 a second on Windows), and an arrow or a command
  // behind the repeats would wait a pass for each. Taken in their order, so an arrow still reads the
  // key state of its own moment; and before the fetch's own message, not after it, so the keys behind
  // a right-click stay for the menu that its handling opens.
  if (!PumpKeysWithoutCommand()) return EventNone;
  int32_t message = 0;
  if (!PumpOneMessage(message)) return EventNone;
  // Dispatching may have queued events (taken on later calls) and recorded a menu command.
  return gMenuCommandRecorded ? EventMenu : message;
}
