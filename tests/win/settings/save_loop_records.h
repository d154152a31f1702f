// The two records the save-loop helper alternates between; the test that kills it expects the
// file to hold exactly what one of them saves. They differ in every field and in length.
#pragma once

#include "settings/settings.h"

inline void PutSaveLoopRecord(int which) {
  SetDefaultSettings();
  if (which == 1) {
    Settings.PosWindowX = -12345;
    Settings.PosWindowY = 32767;
    Settings.TailleWindowX = 1234;
    Settings.TailleWindowY = -1;
    Settings.TimerOn = 200;
    Settings.TimerOff = 255;
    Settings.Border = 0;
    Settings.OffsetValue = 0x66C0;
    Settings.OffsetDimmerValue = 0xFFFF;
  }
}
