#include "cover/cover_state.h"

#include <cstdint>

#include "common/precise_sleep.h"
#include "cover/cover_events.h"
#include "cover/cover_window.h"
#include "link/sim_snapshot.h"
#include "settings/settings.h"

CoverStateRecord CoverState = {255, 255, 0, false};

namespace {

uint8_t ReadByte(const std::atomic<uint8_t>& b) { return b.load(std::memory_order_relaxed); }

// The window keeps answering the system while a fade holds the main loop, but nothing the user
// does meanwhile reaches HandleEvent: every pending event is fetched and dropped.
void DropPendingWindowEvents() {
  while (FetchWindowEvent() != EventNone) {
  }
}

void FadeStep(int32_t alpha, unsigned step_ms) {
  SetCoverAlpha(static_cast<uint8_t>(alpha));
  DropPendingWindowEvents();
  PreciseSleep(step_ms);
}

}  // namespace

void GaugeOnFade() {
  if (Settings.TimerOn == 0) {
    SetCoverAlpha(static_cast<uint8_t>(255 - ReadByte(SimSnapshot.Dimmer)));
    return;
  }
  // The bound is read before every step, so a dimmer moved during the fade moves its end.
  for (int32_t alpha = 255; alpha >= 255 - int32_t{ReadByte(SimSnapshot.Dimmer)}; --alpha)
    FadeStep(alpha, Settings.TimerOn);
}

void GaugeOffFade() {
  if (Settings.TimerOff == 0) {
    SetCoverAlpha(255);
    return;
  }
  // From what the cover shows, not from the dimmer's level: a shutdown that raises the dimmer in
  // the exchange that takes the power away would otherwise light the gauge up before it darkens.
  for (int32_t alpha = CoverAlpha(); alpha <= 255; ++alpha) FadeStep(alpha, Settings.TimerOff);
}

void CoverTick() {
  // One byte at a time, without the link's lock: a pass may see a new Avionics beside an old
  // Power, which the rules take as an ordinary change; the next pass sees the rest. The dimmer is
  // read first, and the answer walk stores it last: a pass that sees a new dimmer sees the power
  // of the same exchange, so a dimmer raised as the power goes off is never applied as powered.
  const uint8_t dimmer = SimSnapshot.Dimmer.load(std::memory_order_acquire);
  const uint8_t power = SimSnapshot.Power.load(std::memory_order_acquire);
  const uint8_t avionics = ReadByte(SimSnapshot.Avionics);
  const bool powered = avionics != 0 && power != 0;
  // The pair remembered at start is 255 and 255, so that the first pass sees whatever the link
  // reads; a first pass that reads exactly that pair powered is a change all the same, or the gauge
  // would show unfaded and stay showing at the next power loss (the gauge off knows no off-fade).
  const bool pair_changed = avionics != CoverState.PrevAvionics || power != CoverState.PrevPower ||
                            powered != CoverState.GaugeIsOn;
  const bool fades_on = pair_changed && powered && !CoverState.GaugeIsOn;

  // Between fades the alpha follows the dimmer straight away; a change made while the gauge
  // is off waits for the first pass that finds it powered. In the pass that starts the on-fade
  // the dimmer is taken as applied but its level is left to the fade, which ends there: set now,
  // it would show the gauge at that level for an instant before the fade's first, opaque step.
  if (dimmer != CoverState.PrevDimmer && powered) {
    CoverState.PrevDimmer = dimmer;
    if (!fades_on) SetCoverAlpha(static_cast<uint8_t>(255 - dimmer));
  }

  if (pair_changed) {
    CoverState.PrevAvionics = avionics;
    CoverState.PrevPower = power;
    if (powered) {
      if (!CoverState.GaugeIsOn) {
        CoverState.GaugeIsOn = true;
        GaugeOnFade();
      }
    } else if (CoverState.GaugeIsOn) {
      CoverState.GaugeIsOn = false;
      GaugeOffFade();
    }
  }
}
