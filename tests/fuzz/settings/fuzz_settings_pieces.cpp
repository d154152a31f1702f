// The first byte picks a piece size from 1 to 16, the rest is "Ombrivo.ini": loaded once handed out
// whole and once in pieces of that size, the record must come out the same, so no split of a line,
// a line end or the byte-order mark changes what is read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/settings.h"
#include "settings_file_double.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

SettingsRecord Load(const std::string& file, size_t piece_size) {
  ResetFileDouble();
  gFileDouble.Files[kSettingsFileName] = file;
  gFileDouble.PieceSize = piece_size;
  SetDefaultSettings();
  LoadSettings();
  ParseSettingsOffsets();
  return Settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece_size = data[0] % 16 + 1;
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  const SettingsRecord whole = Load(file, 0);
  const SettingsRecord pieces = Load(file, piece_size);
  Check(whole.PosWindowX == pieces.PosWindowX && whole.PosWindowY == pieces.PosWindowY);
  Check(whole.TailleWindowX == pieces.TailleWindowX && whole.TailleWindowY == pieces.TailleWindowY);
  Check(whole.TimerOn == pieces.TimerOn && whole.TimerOff == pieces.TimerOff && whole.Border == pieces.Border);
  Check(whole.Offset == pieces.Offset && whole.OffsetDimmer == pieces.OffsetDimmer);
  return 0;
}
