// Moves the nine persisted fields of Settings to and from "Ombrivo.ini" in the current folder.
#include "common/low_bits.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

namespace {

const char kGroup[] = "system";

// Step times above 255 ms keep the slowest step rather than wrapping to a fast one.
uint8_t StepTime(int32_t value) { return value > 255 ? 255 : Low8(value); }

}  // namespace

void LoadSettings() {
  if (!IniOpen(kSettingsFileName, kGroup)) return;
  IniSelectGroup(kGroup);
  Settings.PosWindowX = Low16(IniReadInteger("PosWindowX", SettingsDefault::PosWindowX));
  Settings.PosWindowY = Low16(IniReadInteger("PosWindowY", SettingsDefault::PosWindowY));
  Settings.TailleWindowX = Low16(IniReadInteger("TailleWindowX", SettingsDefault::TailleWindowX));
  Settings.TailleWindowY = Low16(IniReadInteger("TailleWindowY", SettingsDefault::TailleWindowY));
  Settings.TimerOn = StepTime(IniReadInteger("TimerOn", SettingsDefault::TimerOn));
  Settings.TimerOff = StepTime(IniReadInteger("TimerOff", SettingsDefault::TimerOff));
  Settings.Offset = IniReadString("Offset", SettingsDefault::Offset);
  Settings.Border = Low8(IniReadInteger("Border", SettingsDefault::Border));
  Settings.OffsetDimmer = IniReadString("OffsetDimmer", SettingsDefault::OffsetDimmer);
  IniClose();
}

void SaveSettings() { SaveSettings(Settings); }

void SaveSettings(const SettingsRecord& record) {
  if (!IniCreate(kSettingsFileName)) return;
  IniSelectGroup(kGroup);
  IniWriteInteger("PosWindowX", record.PosWindowX);
  IniWriteInteger("PosWindowY", record.PosWindowY);
  IniWriteInteger("TailleWindowX", record.TailleWindowX);
  IniWriteInteger("TailleWindowY", record.TailleWindowY);
  IniWriteString("Offset", "$" + FormatHexWord(record.OffsetValue));
  IniWriteInteger("TimerOn", record.TimerOn);
  IniWriteInteger("TimerOff", record.TimerOff);
  IniWriteInteger("Border", record.Border);
  IniWriteString("OffsetDimmer", "$" + FormatHexWord(record.OffsetDimmerValue));
  IniClose();
}
