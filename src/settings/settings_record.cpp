/*
 * Holds the one live settings record, fills it with defaults and derives its numeric offsets from
 * their texts.
 */
#include "settings/settings.h"

SettingsRecord Settings;

void SetDefaultSettings() {
  Settings.PosWindowX = SettingsDefault::PosWindowX;
  Settings.PosWindowY = SettingsDefault::PosWindowY;
  Settings.TailleWindowX = SettingsDefault::TailleWindowX;
  Settings.TailleWindowY = SettingsDefault::TailleWindowY;
  Settings.Offset = SettingsDefault::Offset;
  Settings.TimerOn = SettingsDefault::TimerOn;
  Settings.TimerOff = SettingsDefault::TimerOff;
  Settings.Border = SettingsDefault::Border;
  Settings.OffsetDimmer = SettingsDefault::OffsetDimmer;
  ParseSettingsOffsets();
}

// Needed after either text changes, since SaveSettings writes the numbers, not the texts. "$9000"
// gives 36864.
void ParseSettingsOffsets() {
  Settings.OffsetValue = ParseNumber(Settings.Offset.c_str());
  Settings.OffsetDimmerValue = ParseNumber(Settings.OffsetDimmer.c_str());
}
