// The reader's syntax, through IniOpen on in-memory files. Every case runs with the file handed
// out whole and in pieces of a few bytes, so lines, line ends and the byte-order mark are split at
// every place a real read could split them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_file.h"
#include "settings/ini_section_reader.h"
#include "settings_file_double.h"

namespace {

// Every key the cases below read, among them an empty one (a line that begins with "=").
const std::vector<std::string_view> kKeys = {"TimerOn", "TimerOff", "Offset", "OffsetDimmer", "Border", "#TimerOff", ""};

// The test parameter becomes PieceSize. Cases go through IniOpen, then IniSelectGroup, then the
// read calls; TearDown closes the file so that no open state reaches the next case.
class IniReader : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override {
    // The reset replaces the whole double, PieceSize included, so the parameter has to be set
    // after it.
    ResetFileDouble();
    gFileDouble.PieceSize = GetParam();
  }
  void TearDown() override { IniClose(); }

  // Opens bytes as the file, keeping group "system", and selects it; the selection's result.
  bool OpenSystem(const std::string& bytes) {
    gFileDouble.Files["s.ini"] = bytes;
    // Opening is expected to succeed even when the file lacks the group; only the selection below
    // reports that. EXPECT is used because ASSERT macros cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(IniOpen("s.ini", "system", kKeys));
    return IniSelectGroup("system");
  }
};

TEST_P(IniReader, LineEndsAndBlankLinesReadAlike) {
  // CR LF, a lone LF and a lone CR each end a line, and the last line needs no end at all. The
  // fourth file mixes them with lines of only blanks or tabs. In the last one the byte-order mark
  // has to be skipped, or the header would not start its line.
  const std::string files[] = {
      "[system]\r\nTimerOn = 4\r\nOffset = $66c0\r\n",
      "[system]\nTimerOn = 4\nOffset = $66c0\n",
      "[system]\rTimerOn = 4\rOffset = $66c0",
      "\r\n\n[system]\r\n\r\n   \r\n\t\nTimerOn = 4\n\r\r\n \t \nOffset = $66c0",
      "\xEF\xBB\xBF[system]\r\nTimerOn = 4\r\nOffset = $66c0\r\n",
  };
  for (const std::string& f : files) {
    ASSERT_TRUE(OpenSystem(f)) << f;
    EXPECT_EQ(IniReadInteger("TimerOn", 3), 4) << f;
    EXPECT_EQ(IniReadString("Offset", "$9000"), "$66c0") << f;
  }
}

TEST_P(IniReader, ShortOrPartialMarkIsText) {
  // One or two bytes of the mark are not a mark. In the last file they stay in front of "[", so
  // that line is no header and the group is not found.
  for (const std::string f : {"", "\xEF", "\xEF\xBB", "\xEF\xBB[system]\r\nTimerOn = 4\r\n"}) {
    EXPECT_FALSE(OpenSystem(f)) << f;
    EXPECT_EQ(IniReadInteger("TimerOn", 3), 3);
  }
}

TEST_P(IniReader, BlanksAndTabsAroundKeyAndValue) {
  ASSERT_TRUE(OpenSystem("[system]\r\n \t TimerOn \t=\t 7 \t\r\n\tOffset  =  $9000 \t \r\n"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 7);
  EXPECT_EQ(IniReadString("TimerOn", "x"), "7");
  EXPECT_EQ(IniReadString("Offset", "x"), "$9000");
}

TEST_P(IniReader, KeyWithoutEqualsIsPresentAndEmpty) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    ASSERT_TRUE(OpenSystem(std::string("[system]") + end + "TimerOn" + end + "TimerOff = 5" + end));
    EXPECT_EQ(IniReadInteger("TimerOn", 3), 0) << "present, empty: 0 and not the default";
    EXPECT_EQ(IniReadString("TimerOn", "x"), "");
    EXPECT_EQ(IniReadInteger("TimerOff", 1), 5);
  }
}

TEST_P(IniReader, FirstEntryAndFirstSectionWin) {
  // The second TimerOn is ignored. [other] ends the section, so the later [SYSTEM] does not extend
  // it and Border stays at the default 1 instead of becoming 0.
  ASSERT_TRUE(OpenSystem("[system]\nTimerOn = 4\nTimerOn = 9\n[other]\nTimerOff = 6\n[SYSTEM]\nBorder = 0\n"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 4);
  EXPECT_EQ(IniReadInteger("TimerOff", 1), 1) << "another group's entry";
  EXPECT_EQ(IniReadInteger("Border", 1), 1) << "under a second header of the same group";
}

TEST_P(IniReader, HeaderNames) {
  // The name runs from "[" to "]" or to the line's end. Blanks before "[" and text after "]" do
  // not matter, but blanks inside the brackets belong to the name and prevent a match.
  struct {
    const char* Header;
    bool Found;
  } cases[] = {
      {"[system]", true},       {"[SYSTEM]", true},         {"[System] remark", true},
      {"[system", true},        {"  \t[system]", true},     {"[ system ]", false},
      {"[system ]", false},     {"[sys tem]", false},       {"[systems]", false},
      {"system", false},        {"; [system]", false},
  };
  for (const auto& c : cases) {
    // The file writes the key in lower case and the check asks for it in upper case, so each found
    // header also tests that keys match in any case.
    EXPECT_EQ(OpenSystem(std::string(c.Header) + "\r\nborder = 0\r\n"), c.Found) << c.Header;
    EXPECT_EQ(IniReadInteger("BORDER", 1), c.Found ? 0 : 1) << c.Header;
  }
}

TEST_P(IniReader, NoInlineCommentsNoSpecialCharacters) {
  // A leading ";" or "#" is part of the key: the second line's key is "; TimerOn", so TimerOn
  // itself is absent. The first "=" splits the line, and everything after it, further "=" and ";"
  // included, is the value.
  ASSERT_TRUE(OpenSystem(
      "[system]\n; TimerOn = 9\nOffset = $9000 ; power bus\n#TimerOff = 7\nOffsetDimmer = a=b\n= 5\n"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 3);
  EXPECT_EQ(IniReadString("Offset", "x"), "$9000 ; power bus");
  EXPECT_EQ(IniReadInteger("TimerOff", 1), 1);
  EXPECT_EQ(IniReadInteger("#TimerOff", 1), 7);
  EXPECT_EQ(IniReadString("OffsetDimmer", "x"), "a=b");
  EXPECT_EQ(IniReadInteger("", 1), 5);
}

TEST_P(IniReader, IntegerValues) {
  // An optional sign and decimal digits are read up to the first other character, and the result
  // wraps at 32 bits: 4294967301 - 4294967296 = 5. The lowest value is written as a subtraction
  // because 2147483648 does not fit an int literal.
  struct {
    const char* Value;
    int32_t Result;
  } cases[] = {
      {"", 0},          {"abc", 0},       {"$10", 0},        {"+12", 12},
      {"-7x", -7},      {"12 34", 12},    {"- 5", 0},        {"007", 7},
      {"2147483647", 2147483647},         {"-2147483648", -2147483647 - 1},
      {"2147483648", -2147483647 - 1},    {"4294967301", 5}, {"-4294967297", -1},
      {"99999999999999999999999", -159383553},  // modulo 2^32
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(OpenSystem(std::string("[system]\nTimerOn = ") + c.Value + "\n"));
    // None of the expected results is 3, so falling back to the default would show as a failure.
    EXPECT_EQ(IniReadInteger("TimerOn", 3), c.Result) << c.Value;
  }
}

TEST_P(IniReader, NothingToReadGivesDefaults) {
  // An empty file, entries without a header, and a file with only another group: each opens, but
  // the selection fails and reads return the caller's default.
  for (const std::string f : {"", "TimerOn = 9\nBorder = 0\n", "TimerOn = 9\n[other]\nTimerOn = 8\n"}) {
    EXPECT_FALSE(OpenSystem(f)) << f;
    EXPECT_EQ(IniReadInteger("TimerOn", 3), 3);
    EXPECT_EQ(IniReadString("Offset", "$9000"), "$9000");
  }
  ASSERT_TRUE(OpenSystem("TimerOn = 9\n[system]\nBorder = 0\n"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 3) << "an entry before any header belongs to no group";

  // Closing first makes sure the values just read cannot answer for the missing file. After the
  // failed open, selecting and reading must still work and give false and defaults.
  IniClose();
  EXPECT_FALSE(IniOpen("missing.ini", "system", kKeys));
  EXPECT_FALSE(IniSelectGroup("system"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 3);
}

TEST_P(IniReader, ValuesUpToTheLimitReadWholeLongerOnesAreCut) {
  const size_t limit = kIniValueLimit;
  // Longer than a piece of the file layer: runs that span reads.
  const std::string blanks(256 << 10, ' ');
  const std::string tabs(256 << 10, '\t');
  // The limit counts from the first non-blank byte after "=", and blanks at the end are trimmed
  // even where they reach past it. "One byte short" matters because the first blank would be the
  // last byte that fits, yet must not stay. In "far more", "$66c0" takes 5 bytes, hence limit - 5
  // sevens.
  struct {
    const char* What;
    std::string Written;  // what follows "Offset" on its line
    std::string Read;
  } cases[] = {
      {"exactly the limit", " = " + std::string(limit, 'x'), std::string(limit, 'x')},
      {"one byte more", " = " + std::string(limit, 'x') + "y", std::string(limit, 'x')},
      {"far more", " = $66c0" + std::string(2 * limit, '7') + " ;x", "$66c0" + std::string(limit - 5, '7')},
      {"the limit, then blanks", " = " + std::string(limit, 'x') + blanks, std::string(limit, 'x')},
      {"one byte short, then blanks", " = " + std::string(limit - 1, 'x') + " \t ", std::string(limit - 1, 'x')},
      {"blanks before the key's end, around = and after the value, the limit counted after =",
       blanks + tabs + "=" + tabs + blanks + std::string(limit - 2, 'x') + " y" + blanks,
       std::string(limit - 2, 'x') + " y"},
      {"only blanks after =", " =" + blanks + tabs, ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(OpenSystem("[system]\r\n" + blanks + "Offset" + c.Written + "\r\nTimerOn = 4"));
    EXPECT_EQ(IniReadString("Offset", "-"), c.Read) << c.What;
    EXPECT_EQ(IniReadInteger("TimerOn", 3), 4) << c.What << ": the next line is a line of its own";
  }
  // Numbers are read from the kept part alone.
  const std::string zeros(limit - 1, '0');
  // With limit - 1 zeros in front, the 5 is the last byte kept. The zeros do not change the
  // number, so TimerOn reads as 5 and not 57.
  ASSERT_TRUE(OpenSystem("[system]\nBorder = " + zeros + "5\nTimerOn = " + zeros + "57\n"));
  EXPECT_EQ(IniReadInteger("Border", 1), 5);
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 5) << "the 7 lies beyond the limit";
}

TEST_P(IniReader, OnlyTheKeysAskedForAreKept) {
  const std::string blanks(256 << 10, ' ');
  // Near misses come first: a longer key, one with a blank inside, one whose blanks look like the
  // key's end until the x arrives, and one far too long. The first true match is TIMERON with 6;
  // the later 7 is a duplicate and is ignored.
  gFileDouble.Files["s.ini"] = "[system]\n"
                               "TimerOnX = 1\n"
                               "Timer On = 2\n"
                               "TimerOn" + blanks + "x = 3\n" +
                               std::string(256 << 10, 'T') + " = 4\n"
                               "TimerOff = 5\n"
                               "\t TIMERON" + blanks + "=" + blanks + "6\t\n"
                               "TimerOn = 7\n";
  ASSERT_TRUE(IniOpen("s.ini", "system", {"TimerOn", "Border"}));
  ASSERT_TRUE(IniSelectGroup("system"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 6);
  EXPECT_EQ(IniReadInteger("TimerOff", 1), 1) << "present, but not asked for: read as absent";
  EXPECT_EQ(IniReadInteger("Border", 1), 1);

  // A key with a blank inside: blanks are kept while they can still be part of it.
  gFileDouble.Files["s.ini"] = "[system]\nTimer" + blanks + "On = 8\nTimer   = 2\nTimer On" + blanks + "= 9\n";
  ASSERT_TRUE(IniOpen("s.ini", "system", {"Timer On", "Timer"}));
  ASSERT_TRUE(IniSelectGroup("system"));
  EXPECT_EQ(IniReadInteger("timer on", 3), 9);
  EXPECT_EQ(IniReadInteger("Timer", 3), 2);
}

TEST_P(IniReader, LongLinesOutsideTheSectionArePassedOver) {
  const std::string long_text(1 << 20, 'x');
  // The 8 stands under a header too long to match, and "[system" followed by more text is another
  // name, not a cut-off match. Only the last header is the group, its long remark being ignored,
  // so 4 is the one value that may be read.
  const std::string file = "TimerOn = " + long_text + "\n;" + long_text + "\r\n[" + long_text + "]\nTimerOn = 8\r[system" +
                           long_text + "\n[other]\r\n" + long_text + "=1\n  [system] " + long_text + "\r\nTimerOn = 4\r\n";
  ASSERT_TRUE(OpenSystem(file));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 4);
}

TEST_P(IniReader, ReadingStopsWhereTheSectionEnds) {
  const std::string section = "[system]\r\nTimerOn = 4\r\n";
  // "[next]" ends the section with 8 MiB still to come. The bound of 1 MiB leaves room for the
  // rest of the piece that was being read at that point.
  ASSERT_TRUE(OpenSystem("[other]\r\nTimerOn = 9\r\n" + section + "[next]\r\n" + std::string(8 << 20, 'x')));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 4);
  EXPECT_LT(gFileDouble.BytesRead, size_t{1} << 20) << "the bytes after the section's end are never read";
}

TEST_P(IniReader, OnlyTheKeptGroupIsFound) {
  gFileDouble.Files["s.ini"] = "[other]\nTimerOn = 9\n[system]\nTimerOn = 4\n";
  ASSERT_TRUE(IniOpen("s.ini", "system", kKeys));
  // The group is in the file, but IniOpen was told to keep "system". The read after the failed
  // selection gives 3, not 9, and a later selection of the kept group still works.
  EXPECT_FALSE(IniSelectGroup("other"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 3);
  EXPECT_TRUE(IniSelectGroup("SYSTEM"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 4);
}

// 0: each read hands out as much as the reader asks for.
INSTANTIATE_TEST_SUITE_P(Pieces, IniReader, ::testing::Values(0, 1, 2, 3, 5),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           // Names the instances "Whole", "Of1", "Of2" and so on, since GoogleTest
                           // accepts only letters, digits and underscores here.
                           return info.param ? "Of" + std::to_string(info.param) : std::string("Whole");
                         });

}  // namespace

// What the reader holds while a file streams by, fed as a file layer would feed it: never more than
// a key's length of any key, one value's limit of any value, and one entry per key asked for.
TEST(IniSectionReaderMemory, HoldsNoMoreThanTheKeysValues) {
  IniSectionReader r;
  StartIniSection(r, "system", {"TimerOn", "Offset"});
  size_t most_text = 0, most_value = 0;
  // Capacity is measured rather than size, since it counts the memory a string holds even when its
  // text is short. It is taken after each piece, so growth in the middle of a run is seen too.
  auto feed = [&](const std::string& text) {
    FeedIniSection(r, text);
    most_text = std::max(most_text, r.Text.capacity());
    most_value = std::max(most_value, r.Value.capacity());
  };
  auto feed_run = [&](char c, size_t bytes) {
    const std::string piece(64 << 10, c);
    for (size_t fed = 0; fed < bytes; fed += piece.size()) feed(piece);
  };
  const size_t kLong = 16 << 20;
  // These calls form one continuous file: each run continues the line that the feed before it left
  // open, so their order matters.
  feed("[");
  feed_run('x', kLong);  // a header before the group
  feed("]\r\n[system]\r\nFoo = ");
  feed_run('x', kLong);  // an unknown key's value
  feed("\r\n");
  feed_run('K', kLong);  // an unknown key
  feed(" = 1\r\nTimerOn");
  feed_run(' ', kLong);  // blanks between a key and "="
  feed("=");
  feed_run('\t', kLong);  // and after it
  feed("4\r\nOffset = $1234");
  feed_run('y', kLong);  // a kept value, cut
  feed("\r\nTimerOn = 9\r\n");
  FinishIniSection(r);

  EXPECT_LE(most_text, size_t{64}) << "a key or header name is held no longer than the longest it can match";
  EXPECT_LE(most_value, kIniValueLimit);
  // The kept keys stand at index 1 and 2. The size and the value 4 together show that the second
  // TimerOn neither added a line nor replaced the first.
  ASSERT_EQ(r.Lines.size(), 3u);
  EXPECT_EQ(r.Lines[1].Name, "TimerOn");
  EXPECT_EQ(r.Lines[1].Value, "4");
  EXPECT_EQ(r.Lines[2].Name, "Offset");
  // "$1234" takes 5 bytes, so the cut value is exactly kIniValueLimit long.
  EXPECT_EQ(r.Lines[2].Value, "$1234" + std::string(kIniValueLimit - 5, 'y'));
  EXPECT_TRUE(r.Ended);
}
