// Moves the nine persisted fields of Settings to and from "Ombrivo.ini" in the current folder.
#include <string_view>
#include <vector>

#include "common/low_bits.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

namespace {

const char kGroup[] = "system";

// The nine keys, each named once for the reads, the writes and the list the reader keeps.
constexpr std::string_view kPosWindowX = "PosWindowX";
constexpr std::string_view kPosWindowY = "PosWindowY";
constexpr std::string_view kTailleWindowX = "TailleWindowX";
constexpr std::string_view kTailleWindowY = "TailleWindowY";
constexpr std::string_view kOffset = "Offset";
constexpr std::string_view kTimerOn = "TimerOn";
constexpr std::string_view kTimerOff = "TimerOff";
constexpr std::string_view kBorder = "Border";
constexpr std::string_view kOffsetDimmer = "OffsetDimmer";

// Step times above 255 ms keep the slowest step rather than wrapping to a fast one.
uint8_t StepTime(int32_t value) { return value > 255 ? 255 : Low8(value); }

}  // namespace

void LoadSettings() {
  // The reader keeps these keys' first entries and nothing else of the file: a key read below must be here.
  const std::vector<std::string_view> keys = {kPosWindowX, kPosWindowY, kTailleWindowX, kTailleWindowY, kTimerOn,
                                              kTimerOff,   kOffset,     kBorder,        kOffsetDimmer};
  if (!IniOpen(kSettingsFileName, kGroup, keys)) return;
  IniSelectGroup(kGroup);
  Settings.PosWindowX = Low16(IniReadInteger(kPosWindowX, SettingsDefault::PosWindowX));
  Settings.PosWindowY = Low16(IniReadInteger(kPosWindowY, SettingsDefault::PosWindowY));
  Settings.TailleWindowX = Low16(IniReadInteger(kTailleWindowX, SettingsDefault::TailleWindowX));
  Settings.TailleWindowY = Low16(IniReadInteger(kTailleWindowY, SettingsDefault::TailleWindowY));
  Settings.TimerOn = StepTime(IniReadInteger(kTimerOn, SettingsDefault::TimerOn));
  Settings.TimerOff = StepTime(IniReadInteger(kTimerOff, SettingsDefault::TimerOff));
  Settings.Offset = IniReadString(kOffset, SettingsDefault::Offset);
  Settings.Border = Low8(IniReadInteger(kBorder, SettingsDefault::Border));
  Settings.OffsetDimmer = IniReadString(kOffsetDimmer, SettingsDefault::OffsetDimmer);
  IniClose();
}

bool SaveSettings() { return SaveSettings(Settings); }

bool SaveSettings(const SettingsRecord& record) {
  if (!IniCreate(kSettingsFileName)) return false;
  IniSelectGroup(kGroup);
  IniWriteInteger(kPosWindowX, record.PosWindowX);
  IniWriteInteger(kPosWindowY, record.PosWindowY);
  IniWriteInteger(kTailleWindowX, record.TailleWindowX);
  IniWriteInteger(kTailleWindowY, record.TailleWindowY);
  IniWriteString(kOffset, "$" + FormatHexWord(record.OffsetValue));
  IniWriteInteger(kTimerOn, record.TimerOn);
  IniWriteInteger(kTimerOff, record.TimerOff);
  IniWriteInteger(kBorder, record.Border);
  IniWriteString(kOffsetDimmer, "$" + FormatHexWord(record.OffsetDimmerValue));
  return IniClose();
}
