#include "app/main_loop.h"

#include <cstdint>

#include "app/handle_event.h"
#include "app/link_threads.h"
#include "common/precise_sleep.h"
#include "cover/cover_events.h"
#include "cover/cover_restack.h"
#include "cover/cover_state.h"
#include "cover/cover_title.h"
#include "cover/cover_window.h"
#include "link/sim_snapshot.h"

bool MainLoopPass() {
  if (SimSnapshot.Connected.load(std::memory_order_relaxed) == 0) {
    SetCoverTitle(false);
  } else {
    SetCoverTitle(true);
    // PollWorker never ends once started, so this starts it on the first pass that finds the
    // link open, and again only if its thread could not be created.
    StartPollWorkerIfStopped();
  }
  KeepCoverAbove();
  CoverTick();
  const int32_t code = FetchWindowEvent();
  PreciseSleep(50);
  const int go_on = HandleEvent(code);
  return go_on != 0 && QuitRequested == 0;
}
