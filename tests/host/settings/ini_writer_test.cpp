// The writer's bytes and its failure paths, through IniCreate on in-memory files.
#include <gtest/gtest.h>

#include <string>

#include "settings/ini_file.h"
#include "settings_file_double.h"

namespace {

class IniWriter : public ::testing::Test {
 protected:
  void SetUp() override { ResetFileDouble(); }
  void TearDown() override { IniClose(); }
  // Indexing the map creates an empty entry for an unknown path, so a check that no file exists
  // has to use count instead.
  std::string File(const char* path = "s.ini") { return gFileDouble.Files[path]; }
};

TEST_F(IniWriter, OneNegativeIntegerMakesTwoLines) {
  ASSERT_TRUE(IniCreate("s.ini"));
  // False says that the group is new, not that the selection failed: the write below goes under
  // it.
  EXPECT_FALSE(IniSelectGroup("system"));
  IniWriteInteger("TimerOn", -5);
  EXPECT_EQ(gFileDouble.Files.count("s.ini"), 0u) << "nothing is written before closing";
  IniClose();
  EXPECT_EQ(File(), "[system]\r\nTimerOn = -5\r\n");
}

TEST_F(IniWriter, KeysInFirstWrittenOrderUnderTheirGroups) {
  gFileDouble.Files["s.ini"] = "[old]\r\nkept = no\r\n";
  ASSERT_TRUE(IniCreate("s.ini"));
  EXPECT_FALSE(IniSelectGroup("old")) << "a new file holds no groups";
  IniWriteInteger("a", 1);
  IniWriteString("b", "$9000");
  EXPECT_FALSE(IniSelectGroup("two"));
  IniWriteInteger("c", 0);
  // True, since the name matches the "old" group made above. Writing goes on there, so d lands
  // after b although c was written earlier, and the header and key keep their first spelling.
  EXPECT_TRUE(IniSelectGroup("OLD"));
  IniWriteInteger("A", 3);  // same key, other case: replaced in place
  IniWriteString("d", "x y");
  IniClose();
  EXPECT_EQ(File(), "[old]\r\na = 3\r\nb = $9000\r\nd = x y\r\n[two]\r\nc = 0\r\n");
}

TEST_F(IniWriter, NothingWrittenLeavesAnEmptyFile) {
  gFileDouble.Files["s.ini"] = "[system]\r\nTimerOn = 4\r\n";
  ASSERT_TRUE(IniCreate("s.ini"));
  // A group that is selected but gets no key leaves no header in the file.
  IniSelectGroup("system");
  IniClose();
  EXPECT_EQ(File(), "");
}

TEST_F(IniWriter, CreateThatFailsWritesNothing) {
  const std::string old = "[system]\r\nTimerOn = 4\r\n";
  // The pointers stay valid across ResetFileDouble, which assigns to the same object, and each
  // round starts with the other switch cleared.
  for (auto* blocked : {&gFileDouble.ReadOnly, &gFileDouble.Locked}) {
    ResetFileDouble();
    gFileDouble.Files["s.ini"] = old;
    blocked->insert("s.ini");
    EXPECT_FALSE(IniCreate("s.ini"));
    EXPECT_FALSE(IniSelectGroup("system"));
    IniWriteInteger("TimerOn", 9);
    IniClose();
    EXPECT_EQ(File(), old);
    // A lone "begin" in the log shows that the write and the close after the failed create led to
    // no commit.
    EXPECT_EQ(gFileDouble.Calls, std::vector<std::string>{"begin s.ini"});
  }
}

TEST_F(IniWriter, OpeningAnotherFileWritesThisOneFirst) {
  ASSERT_TRUE(IniCreate("s.ini"));
  IniSelectGroup("system");
  IniWriteInteger("TimerOn", 8);
  // Opening the same path has to commit the pending file before reading it, otherwise the 8 would
  // not be found.
  ASSERT_TRUE(IniOpen("s.ini", "system", {"TimerOn"}));
  ASSERT_TRUE(IniSelectGroup("system"));
  EXPECT_EQ(IniReadInteger("TimerOn", 3), 8);
  IniWriteInteger("TimerOn", 1);  // the file is in use for reading: ignored
  IniClose();
  EXPECT_EQ(File(), "[system]\r\nTimerOn = 8\r\n");
}

}  // namespace
