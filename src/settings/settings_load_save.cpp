// Moves the nine persisted fields of Settings to and from "Ombrivo.ini" in the current folder.
#include "settings/ini_file.h"
#include "settings/settings.h"

namespace {

const char kGroup[] = "system";

int16_t Low16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }
uint8_t Low8(int32_t value) { return static_cast<uint8_t>(value); }
// Step times above 255 ms keep the slowest step rather than wrapping to a fast one.
uint8_t StepTime(int32_t value) { return value > 255 ? 255 : Low8(value); }

}  // namespace

void LoadSettings() {
  if (!IniOpen(kSettingsFileName)) return;
  IniSelectGroup(kGroup);
  Settings.PosWindowX = Low16(IniReadInteger("PosWindowX", 0));
  Settings.PosWindowY = Low16(IniReadInteger("PosWindowY", 0));
  Settings.TailleWindowX = Low16(IniReadInteger("TailleWindowX", 290));
  Settings.TailleWindowY = Low16(IniReadInteger("TailleWindowY", 290));
  Settings.TimerOn = StepTime(IniReadInteger("TimerOn", 3));
  Settings.TimerOff = StepTime(IniReadInteger("TimerOff", 1));
  Settings.Offset = IniReadString("Offset", "$9000");
  Settings.Border = Low8(IniReadInteger("Border", 1));
  Settings.OffsetDimmer = IniReadString("OffsetDimmer", "$0000");
  IniClose();
}

void SaveSettings() {
  if (!IniCreate(kSettingsFileName)) return;
  IniSelectGroup(kGroup);
  IniWriteInteger("PosWindowX", Settings.PosWindowX);
  IniWriteInteger("PosWindowY", Settings.PosWindowY);
  IniWriteInteger("TailleWindowX", Settings.TailleWindowX);
  IniWriteInteger("TailleWindowY", Settings.TailleWindowY);
  IniWriteString("Offset", "$" + FormatHexWord(Settings.OffsetValue));
  IniWriteInteger("TimerOn", Settings.TimerOn);
  IniWriteInteger("TimerOff", Settings.TimerOff);
  IniWriteInteger("Border", Settings.Border);
  IniWriteString("OffsetDimmer", "$" + FormatHexWord(Settings.OffsetDimmerValue));
  IniClose();
}
