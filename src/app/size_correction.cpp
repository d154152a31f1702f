#include <cstdint>

#include "app/program.h"
#include "settings/settings.h"

namespace {

int16_t Wrap16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

}  // namespace

void CorrectBorderlessSize() {
  if (Settings.Border != 0) return;
  Settings.TailleWindowX = Wrap16(Settings.TailleWindowX - 8);
  Settings.TailleWindowY = Wrap16(Settings.TailleWindowY - 34);
}
