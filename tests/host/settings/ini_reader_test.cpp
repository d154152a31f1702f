// The reader's syntax, through IniOpen on in-memory files. Every case runs with the file handed
// out whole and in pieces of a few bytes, so lines, line ends and the byte-order mark are split at
// every place a real read could split them.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "settings/ini_file.h"
#include "settings_file_double.h"

namespace {

class IniReader : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override {
    ResetFileDouble();
    gFileDouble.PieceSize = GetParam();
  }
  void TearDown() override { IniClose(); }

  // Opens bytes as the file, keeping group "system", and selects it; the selection's result.
  bool OpenSystem(const std::string& bytes) {
    gFileDouble.Files["s.ini"] = bytes;
    EXPECT_TRUE(IniOpen("s.ini", "system"));
    return IniSelectGroup("system");
  }
};

TEST_P(IniReader, LineEndsAndBlankLinesReadAlike) {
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
  ASSERT_TRUE(OpenSystem("[system]\nTimerOn = 4\nTimerOn = 9\n[other]\nTimerOff = 6\n[SYSTEM]\nBorder = 0\n"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 4);
  EXPECT_EQ(IniReadInteger("TimerOff", 1), 1) << "another group's entry";
  EXPECT_EQ(IniReadInteger("Border", 1), 1) << "under a second header of the same group";
}

TEST_P(IniReader, HeaderNames) {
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
    EXPECT_EQ(OpenSystem(std::string(c.Header) + "\r\nborder = 0\r\n"), c.Found) << c.Header;
    EXPECT_EQ(IniReadInteger("BORDER", 1), c.Found ? 0 : 1) << c.Header;
  }
}

TEST_P(IniReader, NoInlineCommentsNoSpecialCharacters) {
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
    EXPECT_EQ(IniReadInteger("TimerOn", 3), c.Result) << c.Value;
  }
}

TEST_P(IniReader, NothingToReadGivesDefaults) {
  for (const std::string f : {"", "TimerOn = 9\nBorder = 0\n", "TimerOn = 9\n[other]\nTimerOn = 8\n"}) {
    EXPECT_FALSE(OpenSystem(f)) << f;
    EXPECT_EQ(IniReadInteger("TimerOn", 3), 3);
    EXPECT_EQ(IniReadString("Offset", "$9000"), "$9000");
  }
  ASSERT_TRUE(OpenSystem("TimerOn = 9\n[system]\nBorder = 0\n"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 3) << "an entry before any header belongs to no group";

  IniClose();
  EXPECT_FALSE(IniOpen("missing.ini", "system"));
  EXPECT_FALSE(IniSelectGroup("system"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 3);
}

TEST_P(IniReader, LongLinesInTheSectionReadWhole) {
  const std::string value = "$66c0" + std::string(2 << 20, '7') + " ;x";
  const std::string blanks(1 << 20, ' ');
  ASSERT_TRUE(OpenSystem("[system]\r\n" + blanks + "Offset" + blanks + "=" + blanks + value + blanks + "\r\nTimerOn = 4"));
  EXPECT_EQ(IniReadString("Offset", "x"), value);
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 4);
}

TEST_P(IniReader, LongLinesOutsideTheSectionArePassedOver) {
  const std::string long_text(1 << 20, 'x');
  const std::string file = "TimerOn = " + long_text + "\n;" + long_text + "\r\n[" + long_text + "]\nTimerOn = 8\r[system" +
                           long_text + "\n[other]\r\n" + long_text + "=1\n  [system] " + long_text + "\r\nTimerOn = 4\r\n";
  ASSERT_TRUE(OpenSystem(file));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 4);
}

TEST_P(IniReader, ReadingStopsWhereTheSectionEnds) {
  const std::string section = "[system]\r\nTimerOn = 4\r\n";
  ASSERT_TRUE(OpenSystem("[other]\r\nTimerOn = 9\r\n" + section + "[next]\r\n" + std::string(8 << 20, 'x')));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 4);
  EXPECT_LT(gFileDouble.BytesRead, size_t{1} << 20) << "the bytes after the section's end are never read";
}

TEST_P(IniReader, OnlyTheKeptGroupIsFound) {
  gFileDouble.Files["s.ini"] = "[other]\nTimerOn = 9\n[system]\nTimerOn = 4\n";
  ASSERT_TRUE(IniOpen("s.ini", "system"));
  EXPECT_FALSE(IniSelectGroup("other"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 3);
  EXPECT_TRUE(IniSelectGroup("SYSTEM"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 4);
}

// 0: each read hands out as much as the reader asks for.
INSTANTIATE_TEST_SUITE_P(Pieces, IniReader, ::testing::Values(0, 1, 2, 3, 5),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return info.param ? "Of" + std::to_string(info.param) : std::string("Whole");
                         });

}  // namespace
