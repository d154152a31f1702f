/*
 * Stands in for the cover window, its event queue and the wait, so fades run without real delays
 * and log into one shared record that tests reset between cases.
 */
#include "fade_doubles.h"

#include "common/precise_sleep.h"
#include "cover/cover_events.h"
#include "cover/cover_window.h"

FadeCalls Calls;

void SetCoverAlpha(uint8_t alpha) {
  Calls.alphas.push_back(alpha);
  Calls.sequence.push_back("alpha " + std::to_string(alpha));
}

uint8_t CoverAlpha() { return Calls.alphas.empty() ? 255 : static_cast<uint8_t>(Calls.alphas.back()); }

int32_t FetchWindowEvent() {
  int32_t code = EventNone;
  if (!Calls.pending_events.empty()) {
    code = Calls.pending_events.front();
    Calls.pending_events.pop_front();
  }
  // The fetch that finds the queue empty is logged too, so a full drain ends in "event 0".
  Calls.sequence.push_back("event " + std::to_string(code));
  return code;
}

void PreciseSleep(unsigned ms) {
  Calls.sleeps.push_back(ms);
  Calls.sequence.push_back("sleep " + std::to_string(ms));
  // Runs last so the hook's count includes this wait: sleeps.size() is 1 during the first.
  if (Calls.on_sleep) Calls.on_sleep();
}
