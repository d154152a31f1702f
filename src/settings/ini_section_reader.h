// Reads a settings file's bytes as they come, in pieces of any size, and keeps only what lookups can
// use: in the first section of one group, the first entry of each key asked for, its value cut at
// kIniValueLimit bytes. Everything else is passed over as it streams by, so memory stays within the
// keys' values, however large the file and however long its lines.
// Plain data and free functions; no file is touched here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_text.h"

// The most of an entry's value that is kept, counted from its first byte after the blanks that follow
// "="; the rest of the line is passed over as if it were not there.
inline constexpr size_t kIniValueLimit = size_t{1} << 20;

struct IniSectionReader {
  std::string Group;              // the group whose first section is kept
  std::vector<std::string> Keys;  // the keys whose first entries are kept
  size_t LongestKey = 0;          // no longer key can be one of Keys
  std::vector<bool> KeyFound;     // per key: its first entry is in Lines already
  size_t KeysFound = 0;
  // The kept section: its header (the name as the file writes it), then the first entry of each key
  // asked for, in file order, each key as the file writes it. Empty while the group has not been found.
  IniLines Lines;
  bool Ended = false;  // the section is complete, or every key found: no later byte can change what is kept

  // Where the bytes fed so far leave off.
  std::string Head;       // the file's first bytes, until three tell whether they are a byte-order mark
  bool HeadDone = false;
  enum class LineState { Start, Skip, Header, Key, ValueStart, Value } Line = LineState::Start;
  // A header's name so far (never more than one byte longer than Group), or an entry's key so far
  // (never longer than LongestKey; blanks beyond that are only noted in BlanksDropped).
  std::string Text;
  bool BlanksDropped = false;
  size_t Wanted = 0;  // while in a value: the index in Keys of its entry's key
  std::string Value;  // the value so far, never more than kIniValueLimit bytes
};

// Starts reading a new file, keeping the first entry of each of keys in the first section of group.
// Keys are matched as lookups match them (ASCII case ignored); a key listed twice is kept once.
void StartIniSection(IniSectionReader& reader, std::string_view group, const std::vector<std::string_view>& keys);
// The next bytes of the file, in order. Once Ended is set, further bytes are ignored.
void FeedIniSection(IniSectionReader& reader, std::string_view bytes);
// The end of the file: the last line needs no line end.
void FinishIniSection(IniSectionReader& reader);
