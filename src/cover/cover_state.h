// How opaque the cover is: the cover follows the simulator's avionics, power and dimmer bytes,
// fading over TimerOn / TimerOff milliseconds per alpha step. Runs on the user-interface thread.
#pragma once

#include <cstdint>

struct CoverStateRecord {
  uint8_t PrevAvionics;  // Avionics as the transition rule last saw it
  uint8_t PrevPower;     // Power as the transition rule last saw it
  uint8_t PrevDimmer;    // Dimmer as the dimmer rule last applied it
  bool GaugeIsOn;        // from the start of an on-fade to the start of the next off-fade
};

extern CoverStateRecord CoverState;

// Once per main-loop pass: the dimmer rule, then the transition rule. Returns at once unless
// a fade runs; a fade holds the caller until it ends.
void CoverTick();
// From 255 down to 255 - Dimmer, one step every TimerOn ms; the end follows Dimmer while it runs.
void GaugeOnFade();
// From the alpha the cover has (CoverAlpha) up to 255, one step every TimerOff ms.
void GaugeOffFade();
