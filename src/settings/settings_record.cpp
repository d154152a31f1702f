#include "settings/settings.h"

SettingsRecord Settings;

void SetDefaultSettings() {
  Settings.PosWindowX = 0;
  Settings.PosWindowY = 0;
  Settings.TailleWindowX = 290;
  Settings.TailleWindowY = 290;
  Settings.Offset = "$9000";
  Settings.TimerOn = 3;
  Settings.TimerOff = 1;
  Settings.Border = 1;
  Settings.OffsetDimmer = "$0000";
  ParseSettingsOffsets();
}

void ParseSettingsOffsets() {
  Settings.OffsetValue = ParseNumber(Settings.Offset.c_str());
  Settings.OffsetDimmerValue = ParseNumber(Settings.OffsetDimmer.c_str());
}
