// The two conversions of the offset texts: "$hex", "%binary" or decimal in, "$"-less upper-case hex out.
#include "settings/settings.h"

// The sign comes before the base mark: "-$10" is -16, while "$-10" stops at the '-' and gives 0.
int64_t ParseNumber(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  unsigned base = 10;
  if (*p == '$') {
    base = 16;
    ++p;
  } else if (*p == '%') {
    base = 2;
    ++p;
  }
  // Unsigned, so overflow wraps modulo 2^64 instead of being undefined.
  uint64_t value = 0;
  for (;; ++p) {
    unsigned digit;
    if (*p >= '0' && *p <= '9')
      digit = static_cast<unsigned>(*p - '0');
    else if (*p >= 'A' && *p <= 'F')
      digit = static_cast<unsigned>(*p - 'A' + 10);
    else if (*p >= 'a' && *p <= 'f')
      digit = static_cast<unsigned>(*p - 'a' + 10);
    else
      break;
    // Letters are recognised in every base, so this check ends the number: "12A" is 12 and "%102"
    // is 2.
    if (digit >= base) break;
    value = value * base + digit;
  }
  if (negative) value = 0 - value;
  return static_cast<int64_t>(value);
}

// Walks the four hex digits from the top: 0x0A05 gives "A05", and -1 gives "FFFF" because only the
// low 16 bits count.
std::string FormatHexWord(int64_t number) {
  static const char kDigits[] = "0123456789ABCDEF";
  unsigned word = static_cast<unsigned>(static_cast<uint64_t>(number) & 0xFFFFu);
  std::string text;
  for (int shift = 12; shift >= 0; shift -= 4) {
    unsigned digit = (word >> shift) & 0xFu;
    // The last digit is exempt from zero skipping, so 0 gives "0" and not an empty text.
    if (digit == 0 && text.empty() && shift > 0) continue;
    text += kDigits[digit];
  }
  return text;
}
