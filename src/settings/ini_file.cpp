// State of the one settings file in use, over the file layer of settings_file.h.
#include "settings/ini_file.h"

#include <vector>

#include "settings/ini_section_reader.h"
#include "settings/ini_text.h"
#include "settings/settings_file.h"

namespace {

enum class IniMode { None, Reading, Writing };

struct IniState {
  IniMode Mode = IniMode::None;
  IniLines Lines;                // what was kept on reading, or what has been written so far
  size_t Group = kIniNone;       // header index of the current group
  bool HasPendingGroup = false;  // a selected group the file does not hold yet
  std::string PendingGroup;
};

IniState gIni;

// The file is read in pieces of this size; what is kept of them is the reader's business.
const size_t kReadPieceBytes = 64 * 1024;

// Feeds the open file to reader until its section is complete or the file ends. False on a read error.
bool ReadSection(IniSectionReader& reader) {
  std::vector<char> piece(kReadPieceBytes);
  while (!reader.Ended) {
    size_t got = 0;
    if (!ReadSettingsFilePiece(piece.data(), piece.size(), got)) return false;
    if (got == 0) break;
    FeedIniSection(reader, std::string_view(piece.data(), got));
  }
  FinishIniSection(reader);
  return true;
}

}  // namespace

bool IniOpen(std::string_view path, std::string_view group, const std::vector<std::string_view>& keys) {
  IniClose();
  if (!BeginSettingsFileRead(std::string(path).c_str())) return false;
  IniSectionReader reader;
  StartIniSection(reader, group, keys);
  bool ok = ReadSection(reader);
  EndSettingsFileRead();
  if (!ok) return false;
  gIni.Lines = std::move(reader.Lines);
  gIni.Mode = IniMode::Reading;
  return true;
}

bool IniCreate(std::string_view path) {
  IniClose();
  if (!BeginSettingsFileReplace(std::string(path).c_str())) return false;
  gIni.Mode = IniMode::Writing;
  return true;
}

bool IniSelectGroup(std::string_view name) {
  if (gIni.Mode == IniMode::None) return false;
  gIni.Group = FindIniGroup(gIni.Lines, name);
  gIni.HasPendingGroup = gIni.Group == kIniNone;
  gIni.PendingGroup = gIni.HasPendingGroup ? std::string(name) : std::string();
  return !gIni.HasPendingGroup;
}

static const IniLine* FindCurrentEntry(std::string_view key) {
  if (gIni.Mode == IniMode::None || gIni.Group == kIniNone) return nullptr;
  size_t i = FindIniEntry(gIni.Lines, gIni.Group, key);
  return i == kIniNone ? nullptr : &gIni.Lines[i];
}

int32_t IniReadInteger(std::string_view key, int32_t default_value) {
  const IniLine* entry = FindCurrentEntry(key);
  return entry ? ParseIniInteger(entry->Value) : default_value;
}

std::string IniReadString(std::string_view key, std::string_view default_value) {
  const IniLine* entry = FindCurrentEntry(key);
  return std::string(entry ? TrimIniBlanks(entry->Value) : default_value);
}

void IniWriteString(std::string_view key, std::string_view value) {
  if (gIni.Mode != IniMode::Writing) return;
  if (gIni.Group == kIniNone) {
    if (!gIni.HasPendingGroup) return;
    gIni.Lines.push_back(IniLine{true, gIni.PendingGroup, std::string()});
    gIni.Group = gIni.Lines.size() - 1;
    gIni.HasPendingGroup = false;
  }
  size_t i = FindIniEntry(gIni.Lines, gIni.Group, key);
  if (i != kIniNone) {
    gIni.Lines[i].Value = std::string(value);
    return;
  }
  size_t end = IniSectionEnd(gIni.Lines, gIni.Group);
  gIni.Lines.insert(gIni.Lines.begin() + static_cast<ptrdiff_t>(end), IniLine{false, std::string(key), std::string(value)});
}

void IniWriteInteger(std::string_view key, int32_t value) { IniWriteString(key, std::to_string(value)); }

bool IniClose() {
  // Nothing written leaves the file empty, as a fresh create would.
  const bool ok = gIni.Mode != IniMode::Writing || CommitSettingsFileReplace(FormatIniText(gIni.Lines));
  gIni = IniState();
  return ok;
}
