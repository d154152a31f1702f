// Reads a settings file's bytes as they come, in pieces of any size, and keeps only what lookups in
// one group can use: the entries of that group's first section. Everything else is passed over as
// it streams by, so memory stays of the order of the longest line kept, however large the file.
// Plain data and free functions; no file is touched here.
#pragma once

#include <string>
#include <string_view>

#include "settings/ini_text.h"

struct IniSectionReader {
  std::string Group;  // the group whose first section is kept
  // The kept section: its header (the name as the file writes it), then its entries in file order.
  // Empty while the group has not been found.
  IniLines Lines;
  bool Ended = false;  // the section is complete: no later byte can change what is kept

  // Where the bytes fed so far leave off.
  std::string Head;       // the file's first bytes, until three tell whether they are a byte-order mark
  bool HeadDone = false;
  enum class LineState { Start, Skip, Header, Entry } Line = LineState::Start;
  // A header's name so far (never more than one byte longer than Group), or an entry of the kept section.
  std::string Text;
};

// Starts reading a new file, keeping the first section of group.
void StartIniSection(IniSectionReader& reader, std::string_view group);
// The next bytes of the file, in order. Once Ended is set, further bytes are ignored.
void FeedIniSection(IniSectionReader& reader, std::string_view bytes);
// The end of the file: the last line needs no line end.
void FinishIniSection(IniSectionReader& reader);
