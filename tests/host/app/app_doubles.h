// Recording doubles of what the event layer and the main loop call: the cover operations and its restack,
// CoverTick, the thread's message queue, PreciseSleep and the PollWorker start.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct ScriptedMessage {
  int32_t number;
  std::function<void()> dispatch;  // what the window procedure does with it (may be empty)
  bool key_without_command = false;  // a key message the cover and the system make nothing of
};

struct AppCalls {
  std::vector<std::string> log;           // every recorded call, in order
  std::deque<ScriptedMessage> messages;   // the thread's message queue
};

extern AppCalls Calls;
