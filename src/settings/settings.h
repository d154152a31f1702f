// The persisted settings of the cover: where it stands, how large it is, its fade step times,
// its frame, and the two simulator offsets it polls. Owned by the user-interface thread.
#pragma once

#include <cstdint>
#include <string>

struct SettingsRecord {
  int16_t PosWindowX;
  int16_t PosWindowY;
  int16_t TailleWindowX;
  int16_t TailleWindowY;
  std::string Offset;
  uint8_t TimerOn;
  uint8_t TimerOff;
  uint8_t Border;
  std::string OffsetDimmer;
  // Parsed once at start-up from the two texts; read-only once the link workers run.
  int64_t OffsetValue;
  int64_t OffsetDimmerValue;
};

extern SettingsRecord Settings;

// The defaults of the persisted fields, in one place: SetDefaultSettings puts them in the record and
// LoadSettings passes them as the fall-back of each key.
namespace SettingsDefault {
inline constexpr int16_t PosWindowX = 0;
inline constexpr int16_t PosWindowY = 0;
inline constexpr int16_t TailleWindowX = 290;
inline constexpr int16_t TailleWindowY = 290;
inline constexpr const char* Offset = "$9000";
inline constexpr uint8_t TimerOn = 3;
inline constexpr uint8_t TimerOff = 1;
inline constexpr uint8_t Border = 1;
inline constexpr const char* OffsetDimmer = "$0000";
}  // namespace SettingsDefault

// The settings file, relative to the process's current directory.
inline constexpr const char* kSettingsFileName = "Ombrivo.ini";

// Puts every field of Settings at its default (OffsetValue and OffsetDimmerValue as parsed from the defaults).
void SetDefaultSettings();
// Fills the persisted fields from the settings file where it can; with no file the defaults stand.
void LoadSettings();
// Writes the nine persisted fields to the settings file as they stand. False when the file was left
// as it was (LastSettingsFileFailure in settings_file.h says why).
bool SaveSettings();
// The same for another record: a copy corrected for saving while the live one stays as it is.
bool SaveSettings(const SettingsRecord& record);
// OffsetValue = ParseNumber(Offset), OffsetDimmerValue = ParseNumber(OffsetDimmer).
void ParseSettingsOffsets();

// "$hex", "%binary" or decimal, optional sign, 64-bit wrapping; null or no digits give 0.
int64_t ParseNumber(const char* text);
// Low 16 bits as one to four upper-case hexadecimal digits, no leading zeros.
std::string FormatHexWord(int64_t number);
