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

using LineState = IniSectionReader::LineState;

void EndHeader(IniSectionReader& r, bool closed) {
  // Headers are only gathered before the kept section starts (a header inside it ends it).
  if (IniNamesEqual(r.Text, r.Group)) r.Lines.push_back(IniLine{true, r.Text, std::string()});
  r.Text.clear();
  r.Line = closed ? LineState::Skip : LineState::Start;
}

void EndEntry(IniSectionReader& r) {
  r.Lines.push_back(IniEntryOf(r.Text));
  std::string().swap(r.Text);  // a long line's room goes with it
  r.Line = LineState::Start;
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
          r.Line = LineState::Entry;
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
      case LineState::Entry: {
        size_t end = LineEndIn(text);
        r.Text.append(text.data(), end);
        text.remove_prefix(end);
        if (!text.empty()) EndEntry(r);
        break;
      }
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

void StartIniSection(IniSectionReader& reader, std::string_view group) {
  reader = IniSectionReader();
  reader.Group = std::string(group);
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
    if (r.Line == LineState::Entry) EndEntry(r);
  }
  r.Line = LineState::Start;
  r.Ended = true;
}
