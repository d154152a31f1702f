// Example values of the settings, shared by the host suite (in-memory files) and the Wine suite
// (real files), so both file layers are held to one table.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "settings/settings.h"

struct ParseNumberCase {
  const char* Text;
  int64_t Result;
};

inline const ParseNumberCase kParseNumberCases[] = {
    {"$9000", 36864},
    {"$66c0", 26304},
    {"%101", 5},
    {"36864", 36864},
    {"-$10", -16},
    {"12ab", 12},
    {"0x10", 0},
    {"$ 10", 0},
    {"$", 0},
    {"x", 0},
    {"", 0},
    {nullptr, 0},
    {" \t+$FFFF", 65535},
    {"- 5", 0},      // no blank between sign and number
    {"%1021", 2},    // base 2 stops at the first 2
    {"$FFFFFFFFFFFFFFFF", -1},
    {"$10000000000000005", 5},  // 64-bit wrap
    {"18446744073709551617", 1},
    {"-%0", 0},
};

struct HexWordCase {
  int64_t Number;
  const char* Text;
};

inline const HexWordCase kHexWordCases[] = {
    {36864, "9000"}, {0, "0"},     {26304, "66C0"}, {74565, "2345"},
    {-16, "FFF0"},   {10, "A"},    {-1, "FFFF"},    {0x10000, "0"},
    {0xF00, "F00"},  {std::numeric_limits<int64_t>::min(), "0"},
};

// One key in group "system": the value the file holds, what the field (for the two offsets: the
// parsed number) holds after loading, and the value saved back.
struct LoadSaveCase {
  const char* Key;
  const char* FileValue;
  int64_t Field;
  const char* Saved;
};

inline const LoadSaveCase kLoadSaveCases[] = {
    {"PosWindowX", "40000", -25536, "-25536"},
    {"PosWindowX", "70000", 4464, "4464"},
    {"PosWindowX", "-1280", -1280, "-1280"},
    {"PosWindowY", "4294967301", 5, "5"},  // beyond 32 bits: the number modulo 2^32
    {"TailleWindowY", "4295007296", -25536, "-25536"},
    {"TailleWindowX", "abc", 0, "0"},
    {"TailleWindowX", "", 0, "0"},
    // Step times: the number as a signed 32-bit one (modulo 2^32); above 255 it becomes 255, any
    // other keeps its low 8 bits.
    {"TimerOn", "300", 255, "255"},
    {"TimerOn", "-1", 255, "255"},
    {"TimerOn", "0", 0, "0"},
    {"TimerOn", "3000000000", 0, "0"},     // -1294967296, low 8 bits 0
    {"TimerOn", "4294967295", 255, "255"},  // -1
    {"TimerOn", "4294967296", 0, "0"},     // 0
    {"TimerOn", "4294967596", 255, "255"},  // 300
    {"TimerOff", "256", 255, "255"},
    {"TimerOff", "7", 7, "7"},
    {"TimerOff", "-255", 1, "1"},
    {"TimerOff", "2147483648", 0, "0"},  // -2147483648
    {"TimerOff", "3000000001", 1, "1"},  // -1294967295
    {"Border", "256", 0, "0"},
    {"Border", "2", 2, "2"},
    {"Offset", "36864", 36864, "$9000"},
    {"Offset", "$12345", 74565, "$2345"},
    {"Offset", "-1", -1, "$FFFF"},
    {"Offset", "abc", 0, "$0"},
    {"Offset", "$9000 ; power bus", 36864, "$9000"},
    {"Offset", "%0001000000000000", 4096, "$1000"},
    {"OffsetDimmer", "$0000", 0, "$0"},
    {"OffsetDimmer", "$66c0", 26304, "$66C0"},
};

inline int64_t SettingsFieldOf(const SettingsRecord& s, const std::string& key) {
  if (key == "PosWindowX") return s.PosWindowX;
  if (key == "PosWindowY") return s.PosWindowY;
  if (key == "TailleWindowX") return s.TailleWindowX;
  if (key == "TailleWindowY") return s.TailleWindowY;
  if (key == "TimerOn") return s.TimerOn;
  if (key == "TimerOff") return s.TimerOff;
  if (key == "Border") return s.Border;
  if (key == "Offset") return s.OffsetValue;
  if (key == "OffsetDimmer") return s.OffsetDimmerValue;
  return std::numeric_limits<int64_t>::min();
}

// The file a record holding the defaults saves.
inline const char kDefaultSavedFile[] =
    "[system]\r\nPosWindowX = 0\r\nPosWindowY = 0\r\nTailleWindowX = 290\r\nTailleWindowY = 290\r\n"
    "Offset = $9000\r\nTimerOn = 3\r\nTimerOff = 1\r\nBorder = 1\r\nOffsetDimmer = $0\r\n";

// The default saved file with one key's line holding value instead.
inline std::string SavedFileWith(const std::string& key, const std::string& value) {
  std::string file = kDefaultSavedFile;
  size_t at = file.find("\n" + key + " = ") + 1;
  size_t end = file.find('\r', at);
  return file.substr(0, at) + key + " = " + value + file.substr(end);
}

inline std::string FileWithKey(const std::string& key, const std::string& value) {
  return "[system]\r\n" + key + " = " + value + "\r\n";
}
