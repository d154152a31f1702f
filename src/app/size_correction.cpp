#include "app/size_correction.h"

#include "common/low_bits.h"
#include "settings/settings.h"

void CorrectBorderlessSize() {
  if (Settings.Border != 0) return;
  Settings.TailleWindowX = Low16(Settings.TailleWindowX - 8);
  Settings.TailleWindowY = Low16(Settings.TailleWindowY - 34);
}
