// Recording doubles of what the fades call: SetCoverAlpha (CoverAlpha reads the last one back, 255
// before any, as the window does after start-up's 255), FetchWindowEvent and PreciseSleep.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct FadeCalls {
  std::vector<int> alphas;             // every SetCoverAlpha, in order
  std::vector<unsigned> sleeps;        // every PreciseSleep, in order
  std::vector<std::string> sequence;   // "alpha N", "event N", "sleep N" interleaved
  std::deque<int32_t> pending_events;  // what FetchWindowEvent hands out before it gives 0
  // Runs inside each PreciseSleep, after it is recorded: lets a test change SimSnapshot or
  // queue events while a fade runs.
  std::function<void()> on_sleep;
};

extern FadeCalls Calls;
