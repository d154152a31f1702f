/*
 * Works on settings text already split into a flat list of headers and entries. Lookups return
 * indexes into that list: the caller finds a header first, then searches from it to the next
 * header, so a section is just a range and owns nothing. Names match without regard to ASCII case,
 * while formatting writes them back with the case they were stored in.
 */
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

}  // namespace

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

// Expects a real header index. With kIniNone, header + 1 wraps to 0 and the range becomes the
// entries before the first header.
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

// Stops at the first character that doesn't fit, so "-12abc" gives -12 and "- 5" gives 0.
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
  // Negating modulo 2^32 keeps the sign rule for long numbers too: "-4294967295" becomes 1.
  if (negative) number = 0u - number;
  return static_cast<int32_t>(number);
}

// The result is a view into the caller's characters and must not outlive them.
std::string_view TrimIniBlanks(std::string_view text) { return TrimEnd(TrimStart(text)); }
