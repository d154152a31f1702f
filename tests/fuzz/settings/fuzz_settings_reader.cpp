// Arbitrary bytes as "Ombrivo.ini": load all nine keys, save, load what was saved and save again.
// Beyond crashes and hangs it checks that whatever was read saves to ten lines that read back to
// the same record (the offsets as their low 16 bits) and save to the same bytes.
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

void Start() {
  SetDefaultSettings();
  LoadSettings();
  ParseSettingsOffsets();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetFileDouble();
  std::string& file = gFileDouble.Files[kSettingsFileName];
  file.assign(reinterpret_cast<const char*>(data), size);
  Start();
  SaveSettings();
  const std::string first = gFileDouble.Files[kSettingsFileName];
  const SettingsRecord read = Settings;

  size_t lines = 0;
  for (size_t at = first.find("\r\n"); at != std::string::npos; at = first.find("\r\n", at + 2)) ++lines;
  Check(lines == 10 && first.compare(0, 10, "[system]\r\n") == 0 && first.size() >= 2 &&
        first.compare(first.size() - 2, 2, "\r\n") == 0);

  Start();
  Check(Settings.PosWindowX == read.PosWindowX && Settings.PosWindowY == read.PosWindowY);
  Check(Settings.TailleWindowX == read.TailleWindowX && Settings.TailleWindowY == read.TailleWindowY);
  Check(Settings.TimerOn == read.TimerOn && Settings.TimerOff == read.TimerOff && Settings.Border == read.Border);
  Check(Settings.OffsetValue == (read.OffsetValue & 0xFFFF));
  Check(Settings.OffsetDimmerValue == (read.OffsetDimmerValue & 0xFFFF));
  SaveSettings();
  Check(gFileDouble.Files[kSettingsFileName] == first);
  return 0;
}
