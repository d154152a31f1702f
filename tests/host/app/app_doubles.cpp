/*
 * Stands in for the window side with one shared record, Calls: a test scripts messages into it,
 * the code under test pumps them, and dispatches and most calls leave a line in the log to
 * compare.
 */
#include "app_doubles.h"

#include "app/link_threads.h"
#include "common/precise_sleep.h"
#include "cover/cover_menu.h"
#include "cover/cover_restack.h"
#include "cover/cover_state.h"
#include "cover/cover_title.h"
#include "cover/cover_window.h"
#include "cover/message_pump.h"

AppCalls Calls;

namespace {

int32_t DispatchFront() {
  // Copied and popped before its dispatch runs, so a dispatch may itself change the queue.
  ScriptedMessage m = Calls.messages.front();
  Calls.messages.pop_front();
  Calls.log.push_back("dispatch " + std::to_string(m.number));
  if (m.dispatch) m.dispatch();
  return m.number;
}

}  // namespace

bool PumpOneMessage(int32_t& message) {
  if (Calls.messages.empty()) return false;
  message = DispatchFront();
  return true;
}

// Stops at the first other message and leaves it queued for PumpOneMessage. Five such keys alone
// are all dispatched, and the result is false.
bool PumpKeysWithoutCommand() {
  while (!Calls.messages.empty() && Calls.messages.front().key_without_command) DispatchFront();
  return !Calls.messages.empty();
}

void RecordCoverPosition() { Calls.log.push_back("RecordCoverPosition"); }
void RecordCoverSize() { Calls.log.push_back("RecordCoverSize"); }
void ShowCoverMenu() { Calls.log.push_back("ShowCoverMenu"); }
void ToggleCoverFrame() { Calls.log.push_back("ToggleCoverFrame"); }
void SetCoverTitle(bool connected) { Calls.log.push_back(connected ? "title connected" : "title not connected"); }
void CoverTick() { Calls.log.push_back("CoverTick"); }
void KeepCoverAbove() { Calls.log.push_back("KeepCoverAbove"); }
// Leaves no line, so exact log comparisons don't see it.
void OpenRestackAside() {}
void PreciseSleep(unsigned ms) { Calls.log.push_back("sleep " + std::to_string(ms)); }
void StartPollWorkerIfStopped() { Calls.log.push_back("StartPollWorkerIfStopped"); }
