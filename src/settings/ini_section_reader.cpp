#include "settings/ini_section_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Offset of the first byte in text that is c, or text.size(). memchr keeps a long line quick to pass over.
size_t FirstOf(std::string_view text, char c) {
  if (text.empty()) return 0;
  const void* at = std::memchr(text.data(), c, text.size());
  return at ? static_cast<size_t>(static_cast<const char*>(at) - text.data()) : text.size();
}

size_t LineEndIn(std::string_view text) {
  size_t lf = FirstOf(text, '\n');
  return FirstOf(text.substr(0, lf), '\r');
}

std::string_view TrimEndBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

using LineState = IniSectionReader::LineState;

void EndHeader(IniSectionReader& r, bool closed) {
  // Headers are only gathered before the kept section starts (a header inside it ends it).
  if (IniNamesEqual(r.Text, r.Group)) {
    r.Lines.push_back(IniLine{true, r.Text, std::string()});
    r.Ended = r.KeysFound == r.Keys.size();
  }
  r.Text.clear();
  r.Line = closed ? LineState::Skip : LineState::Start;
}

// Keeps the entry of the key gathered in Text with the value gathered in Value, and goes on with
// what is left of the line.
void KeepEntry(IniSectionReader& r, LineState next) {
  r.Lines.push_back(IniLine{false, std::string(TrimEndBlanks(r.Text)), std::string()});
  r.Lines.back().Value.swap(r.Value);
  r.KeyFound[r.Wanted] = true;
  r.Ended = ++r.KeysFound == r.Keys.size();
  r.Text.clear();
  r.Line = next;
}

// The key of an entry line ends here: at its "=" (equals) or at the line's end.
void EndKey(IniSectionReader& r, bool equals) {
  const std::string_view key = TrimEndBlanks(r.Text);
  size_t wanted = kIniNone;
  for (size_t i = 0; i < r.Keys.size() && wanted == kIniNone; ++i)
    if (IniNamesEqual(key, r.Keys[i])) wanted = i;
  if (wanted == kIniNone || r.KeyFound[wanted]) {
    // None of the keys, or a later entry of one: no lookup will ever see it.
    r.Text.clear();
    r.Line = equals ? LineState::Skip : LineState::Start;
    return;
  }
  r.Wanted = wanted;
  r.Value.clear();
  if (equals)
    r.Line = LineState::ValueStart;
  else
    KeepEntry(r, LineState::Start);  // present, with an empty value
}

// The key's bytes at the front of text, up to its "=" or line end; how many were taken. Blanks that
// would make the key longer than any wanted one are not stored, only noted: if more key follows, it
// is none of them; if "=" or the line's end follows, they were trailing and are trimmed anyway.
size_t TakeKey(IniSectionReader& r, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=' || IsLineEnd(c)) {
      EndKey(r, c == '=');
      return c == '=' ? i + 1 : i;
    }
    if (IsBlank(c)) {
      if (r.Text.size() < r.LongestKey)
        r.Text += c;
      else
        r.BlanksDropped = true;
    } else if (r.BlanksDropped || r.Text.size() >= r.LongestKey) {
      r.Text.clear();
      r.Line = LineState::Skip;  // longer than any wanted key, whatever follows
      return i;
    } else {
      r.Text += c;
    }
  }
  return text.size();
}

// The value's bytes at the front of text, up to its line end or kIniValueLimit; how many were taken.
size_t TakeValue(IniSectionReader& r, std::string_view text) {
  const size_t end = LineEndIn(text);
  const size_t take = std::min(end, kIniValueLimit - r.Value.size());
  if (r.Value.capacity() < r.Value.size() + take) {
    // Doubled as a string grows, but never beyond the limit; a fresh string gets exactly the room
    // it is given, where growing one in place may double past it.
    std::string grown;
    grown.reserve(std::min(std::max(2 * r.Value.capacity(), r.Value.size() + take), kIniValueLimit));
    grown.append(r.Value);
    r.Value.swap(grown);
  }
  r.Value.append(text.data(), take);
  if (take < end)
    KeepEntry(r, LineState::Skip);  // full: the rest of the line is passed over
  else if (end < text.size())
    KeepEntry(r, LineState::Start);  // the line ends here
  return take;
}

// Text of the file after the byte-order mark question is settled.
void FeedText(IniSectionReader& r, std::string_view text) {
  while (!text.empty() && !r.Ended) {
    switch (r.Line) {
      case LineState::Start: {
        // Leading blanks, and any run of CR and LF between lines, lead to no line of their own.
        const char c = text.front();
        if (IsBlank(c) || IsLineEnd(c)) {
          text.remove_prefix(1);
          break;
        }
        const bool in_section = !r.Lines.empty();
        if (c == '[') {
          if (in_section) {
            r.Ended = true;  // the next header, whatever its name, ends the section
            return;
          }
          text.remove_prefix(1);
          r.Line = LineState::Header;
        } else if (c == ';' || !in_section) {
          r.Line = LineState::Skip;  // a comment, or an entry no lookup will ever see
        } else {
          r.Text.clear();
          r.BlanksDropped = false;
          r.Line = LineState::Key;
        }
        break;
      }
      case LineState::Skip: {
        text.remove_prefix(LineEndIn(text));
        if (!text.empty()) r.Line = LineState::Start;
        break;
      }
      case LineState::Header: {
        // The name runs to the first "]" or to the line's end; one byte more than the group's name
        // already tells it is another group, so no more is kept.
        size_t line_end = LineEndIn(text);
        size_t end = FirstOf(text.substr(0, line_end), ']');
        size_t room = r.Group.size() + 1 - r.Text.size();
        r.Text.append(text.data(), std::min(end, room));
        text.remove_prefix(end);
        if (!text.empty()) EndHeader(r, text.front() == ']');
        break;
      }
      case LineState::Key:
        text.remove_prefix(TakeKey(r, text));
        break;
      case LineState::ValueStart: {
        // Blanks after "=" are not part of the value, however many.
        size_t blanks = 0;
        while (blanks < text.size() && IsBlank(text[blanks])) ++blanks;
        text.remove_prefix(blanks);
        if (!text.empty()) r.Line = LineState::Value;
        break;
      }
      case LineState::Value:
        text.remove_prefix(TakeValue(r, text));
        break;
    }
  }
}

// The file's first bytes, once three have come or the file has ended: text unless they are the mark.
void SettleHead(IniSectionReader& r) {
  r.HeadDone = true;
  std::string head = std::move(r.Head);
  r.Head.clear();
  if (head != kByteOrderMark) FeedText(r, head);
}

}  // namespace

void StartIniSection(IniSectionReader& reader, std::string_view group, const std::vector<std::string_view>& keys) {
  reader = IniSectionReader();
  reader.Group = std::string(group);
  for (std::string_view key : keys) {
    // A second spelling of a key would never be found: the first entry goes to the first spelling.
    bool listed = false;
    for (const std::string& k : reader.Keys) listed = listed || IniNamesEqual(k, key);
    if (listed) continue;
    reader.Keys.emplace_back(key);
    reader.LongestKey = std::max(reader.LongestKey, key.size());
  }
  reader.KeyFound.assign(reader.Keys.size(), false);
}

void FeedIniSection(IniSectionReader& r, std::string_view bytes) {
  if (r.Ended) return;
  if (!r.HeadDone) {
    // The mark counts only as the file's first three bytes, which may come in more than one piece.
    size_t take = std::min(bytes.size(), size_t{3} - r.Head.size());
    r.Head.append(bytes.data(), take);
    bytes.remove_prefix(take);
    if (r.Head.size() < 3) return;
    SettleHead(r);
  }
  FeedText(r, bytes);
}

void FinishIniSection(IniSectionReader& r) {
  // Fewer than three bytes in all are never the mark.
  if (!r.HeadDone) SettleHead(r);
  if (!r.Ended) {
    if (r.Line == LineState::Header) EndHeader(r, false);
    if (r.Line == LineState::Key) EndKey(r, false);
    if (r.Line == LineState::ValueStart || r.Line == LineState::Value) KeepEntry(r, LineState::Start);
  }
  r.Line = LineState::Start;
  r.Ended = true;
}
