// The settings file as text: its lines sorted into group headers and entries, lookups by name,
// and the exact bytes the tool writes. Plain functions over plain data; no file is touched here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct IniLine {
  bool IsHeader;      // true: a group header and Name is the group; false: an entry
  std::string Name;   // group name, or the entry's key without its trailing blanks
  std::string Value;  // the entry's value without its leading blanks (trailing ones kept)
};
using IniLines = std::vector<IniLine>;

inline constexpr size_t kIniNone = static_cast<size_t>(-1);

// ASCII letters compared without regard to case; every other byte must match exactly.
bool IniNamesEqual(std::string_view a, std::string_view b);
// Index of the first header named group, or kIniNone.
size_t FindIniGroup(const IniLines& lines, std::string_view group);
// Index just past the last entry of the section that the header at index header starts.
size_t IniSectionEnd(const IniLines& lines, size_t header);
// Index of the first entry named key in the section of the header at index header, or kIniNone.
size_t FindIniEntry(const IniLines& lines, size_t header, std::string_view key);

// The written form: "[group]" and "key = value" lines, each ended by CR LF, nothing else.
std::string FormatIniText(const IniLines& lines);

// A value read as a decimal integer: white space, an optional sign, digits up to the first other
// character. No digit gives 0. The number is taken modulo 2^32 and read as signed (4294967295 is
// -1, 3000000000 is -1294967296), as the fields keep only low bits.
int32_t ParseIniInteger(std::string_view value);
// Spaces and tabs removed at both ends.
std::string_view TrimIniBlanks(std::string_view text);
