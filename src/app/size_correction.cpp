/*
 * Subtracts the frame from a borderless size in place, so a second call would subtract it again.
 */
#include "app/size_correction.h"

#include "common/low_bits.h"

void CorrectBorderlessSize(SettingsRecord& settings, int32_t frame_width, int32_t frame_height) {
  if (settings.Border != 0) return;
  settings.TailleWindowX = Low16(int64_t{settings.TailleWindowX} - frame_width);
  settings.TailleWindowY = Low16(int64_t{settings.TailleWindowY} - frame_height);
}
