/*
 * Turns one line of text into a reading or a change of the shared StandinServer record.
 * SplitCommand cuts the line into words, and RunStandinCommand compares the first word and the
 * word count with one command after another. Numeric arguments pass through a range check before
 * they reach the record, so a refused command leaves it as it was. Results and failures both come
 * back as text; callers tell a failure by its "error:" prefix.
 */
#include "standin/standin_commands.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "standin/standin_server.h"

// There is no quoting, so a word cannot hold a blank. Runs of blanks add no empty words: "set
// 0x10   5" gives three words.
std::vector<std::string> SplitCommand(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The size tests leave a bare "0x" or "$" without its prefix removed, and both then fail as
// decimal text. "$7B" becomes "7B" in base 16, which is 123.
bool ParseStandinNumber(const std::string& text, unsigned long long* value) {
  std::string digits = text;
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits = digits.substr(2);
    base = 16;
  } else if (digits.size() > 1 && digits[0] == '$') {
    digits = digits.substr(1);
    base = 16;
  }
  // strtoull takes a sign and would turn "-1" into the largest 64-bit value, so a leading sign is
  // refused first.
  if (digits.empty() || digits[0] == '-' || digits[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  *value = std::strtoull(digits.c_str(), &end, base);
  // errno reports a value too large for 64 bits, and a stop before the end reports trailing text
  // such as "12z". *value has been written even when this returns false.
  return errno == 0 && end && *end == '\0';
}

namespace {

std::string Hex(unsigned long long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%llX", v);
  return buf;
}

// Reads argument i as a number no larger than limit.
bool Arg(const std::vector<std::string>& words, size_t i, unsigned long long limit, unsigned long long* value) {
  return i < words.size() && ParseStandinNumber(words[i], value) && *value <= limit;
}

const char kUsage[] = "error: bad arguments";

}  // namespace

std::string RunStandinCommand(const std::vector<std::string>& words) {
  if (words.empty()) return "error: empty command";
  const std::string& name = words[0];
  const size_t n = words.size();
  unsigned long long a = 0, b = 0, c = 0;
  StandinServerRecord& s = StandinServer;

  if (name == "ping" && n == 1) return "pong";
  if ((name == "avionics" || name == "power" || name == "dimmer") && n == 2) {
    if (!Arg(words, 1, 255, &a)) return kUsage;
    uint32_t offset = name == "avionics" ? kAvionicsOffset : name == "power" ? s.PowerOffset : s.DimmerOffset;
    // Offset 0 means that no dimmer is set; without this test the command would write byte 0 of
    // the memory.
    if (name == "dimmer" && offset == 0) return "error: no dimmer offset";
    WriteOffsetNumber(offset, 1, a);
    return "ok";
  }
  if (name == "set" && (n == 3 || n == 4)) {
    if (!Arg(words, 1, 0xFFFF, &a) || !Arg(words, 2, ~0ull, &b)) return kUsage;
    if (n == 4 && !Arg(words, 3, 8, &c)) return kUsage;
    // The value is cut to the size, which is 1 unless given: "set 0x10 300" stores 0x2C, the low
    // byte of 0x12C.
    WriteOffsetNumber(static_cast<uint32_t>(a), n == 4 ? static_cast<uint32_t>(c) : 1, b);
    return "ok";
  }
  if (name == "get" && (n == 2 || n == 3)) {
    if (!Arg(words, 1, 0xFFFFFFFFull, &a)) return kUsage;
    if (n == 3 && !Arg(words, 2, 8, &c)) return kUsage;
    return std::to_string(ReadOffsetNumber(static_cast<uint32_t>(a), n == 3 ? static_cast<uint32_t>(c) : 1));
  }
  // Each row gives a field both its forms: the name alone reads it, and the name with a number up
  // to limit sets it.
  struct Word32 {
    const char* name;
    uint32_t* field;
    unsigned long long limit;
  } settable[] = {
      {"power-offset", &s.PowerOffset, 0xFFFF},          {"dimmer-offset", &s.DimmerOffset, 0xFFFF},
      {"server-version", &s.ServerVersion, 0xFFFFFFFF},  {"sim-version", &s.SimulatorVersion, 0xFFFF},
      {"sim-tag", &s.SimulatorTag, 0xFFFF},              {"zero-versions", &s.ZeroVersionExchanges, 0xFFFFFFFF},
      {"only-pid", &s.OnlyPid, 0xFFFFFFFF},              {"hang", &s.HangMs, 600000},
  };
  for (const Word32& w : settable) {
    if (name != w.name) continue;
    if (n == 1) return name == "server-version" ? Hex(*w.field) : std::to_string(*w.field);
    if (n != 2 || !Arg(words, 1, w.limit, &a)) return kUsage;
    *w.field = static_cast<uint32_t>(a);
    return "ok";
  }
  if (name == "freeze" && n == 1) {
    // This only raises the flag; the wait itself happens in the window code at the next link
    // message.
    s.Frozen = true;
    return "ok";
  }
  if (name == "reply" && n == 2) {
    // Any 32-bit value, given as a number or as a negative decimal.
    char* end = nullptr;
    // Base 0 takes decimal, 0x and leading-zero octal. "-1" and "4294967295" both end up as reply
    // -1.
    long long v = std::strtoll(words[1].c_str(), &end, 0);
    if (!end || *end || v < INT32_MIN || v > UINT32_MAX) return kUsage;
    s.Reply = static_cast<int32_t>(static_cast<uint32_t>(v));
    return "ok";
  }
  if (name == "corrupt") {
    if (n == 2 && words[1] == "off") {
      s.Rewrite = HeaderRewrite::None;
      return "ok";
    }
    if (n != 4 || (words[1] != "id" && words[1] != "size") || !Arg(words, 2, 0xFFFFFFFF, &a) ||
        !Arg(words, 3, 0xFFFFFFFF, &b))
      return kUsage;
    s.Rewrite = words[1] == "id" ? HeaderRewrite::Identifier : HeaderRewrite::Size;
    s.RewriteIndex = static_cast<uint32_t>(a);
    s.RewriteValue = static_cast<uint32_t>(b);
    return "ok";
  }
  if (name == "log") {
    if (n == 2 && words[1] == "clear") {
      s.Log.clear();
      return "ok";
    }
    if (n != 1) return kUsage;
    std::string all;
    for (const std::string& line : s.Log) all += line + "\n";
    return all;
  }
  if (name == "stats" && n == 1) {
    return "exchanges " + std::to_string(s.Exchanges) + " client-version " + std::to_string(s.LastClientVersion);
  }
  // A known name with the wrong number of words, such as "ping now", can also end here.
  return "error: unknown command '" + name + "'";
}
