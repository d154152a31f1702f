#include "settings/ini_text.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimStart(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

void AddLine(IniLines& lines, std::string_view line) {
  line = TrimStart(line);
  if (line.empty() || line.front() == ';') return;
  if (line.front() == '[') {
    std::string_view name = line.substr(1);
    size_t close = name.find(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    lines.push_back(IniLine{true, std::string(name), std::string()});
    return;
  }
  // Entries before the first header belong to no group and are never read.
  if (lines.empty()) return;
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    lines.push_back(IniLine{false, std::string(TrimEnd(line)), std::string()});
    return;
  }
  lines.push_back(IniLine{false, std::string(TrimEnd(line.substr(0, equals))),
                          std::string(TrimStart(line.substr(equals + 1)))});
}

}  // namespace

IniLines ParseIniText(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  IniLines lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    while (pos < bytes.size() && IsLineEnd(bytes[pos])) ++pos;
    size_t end = pos;
    while (end < bytes.size() && !IsLineEnd(bytes[end])) ++end;
    if (end > pos) AddLine(lines, bytes.substr(pos, end - pos));
    pos = end;
  }
  return lines;
}

bool IniNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

size_t FindIniGroup(const IniLines& lines, std::string_view group) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].IsHeader && IniNamesEqual(lines[i].Name, group)) return i;
  return kIniNone;
}

size_t IniSectionEnd(const IniLines& lines, size_t header) {
  size_t i = header + 1;
  while (i < lines.size() && !lines[i].IsHeader) ++i;
  return i;
}

size_t FindIniEntry(const IniLines& lines, size_t header, std::string_view key) {
  size_t end = IniSectionEnd(lines, header);
  for (size_t i = header + 1; i < end; ++i)
    if (IniNamesEqual(lines[i].Name, key)) return i;
  return kIniNone;
}

std::string FormatIniText(const IniLines& lines) {
  std::string text;
  for (const IniLine& line : lines) {
    if (line.IsHeader) {
      text += '[';
      text += line.Name;
      text += "]\r\n";
    } else {
      text += line.Name;
      text += " = ";
      text += line.Value;
      text += "\r\n";
    }
  }
  return text;
}

int32_t ParseIniInteger(std::string_view value) {
  size_t i = 0;
  while (i < value.size() && (IsBlank(value[i]) || IsLineEnd(value[i]) || value[i] == '\v' || value[i] == '\f')) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
    negative = value[i] == '-';
    ++i;
  }
  // Unsigned 32-bit arithmetic wraps, which is exactly the number modulo 2^32 however long it is.
  uint32_t number = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    number = number * 10u + static_cast<uint32_t>(value[i] - '0');
  if (negative) number = 0u - number;
  return static_cast<int32_t>(number);
}

std::string_view TrimIniBlanks(std::string_view text) { return TrimEnd(TrimStart(text)); }
