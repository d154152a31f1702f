// LoadSettings and SaveSettings against "Ombrivo.ini" in the in-memory file layer.
#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "settings_cases.h"
#include "settings_file_double.h"

namespace {

class LoadSave : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFileDouble();
    SetDefaultSettings();
  }
  std::string& File() { return gFileDouble.Files[kSettingsFileName]; }
  void Start() {  // what the program does at start-up
    // The order matters: loading leaves a field whose key is missing as it was, so the defaults
    // come first, and the offset numbers are parsed from texts that loading may have changed.
    SetDefaultSettings();
    LoadSettings();
    ParseSettingsOffsets();
  }
};

TEST_F(LoadSave, ExampleValuesLoadAndSaveBack) {
  for (const LoadSaveCase& c : kLoadSaveCases) {
    SCOPED_TRACE(std::string(c.Key) + " = " + c.FileValue);
    ResetFileDouble();
    File() = FileWithKey(c.Key, c.FileValue);
    Start();
    // For the two offsets this compares the parsed number, which can be wider than what is saved:
    // "$12345" loads as 74565 but is saved as "$2345", its low 16 bits.
    EXPECT_EQ(SettingsFieldOf(Settings, c.Key), c.Field);
    SaveSettings();
    EXPECT_EQ(File(), SavedFileWith(c.Key, c.Saved));
  }
}

TEST_F(LoadSave, NoFileKeepsDefaultsAndSavesTenLines) {
  Start();
  EXPECT_EQ(Settings.PosWindowX, 0);
  EXPECT_EQ(Settings.PosWindowY, 0);
  EXPECT_EQ(Settings.TailleWindowX, 290);
  EXPECT_EQ(Settings.TailleWindowY, 290);
  EXPECT_EQ(Settings.TimerOn, 3);
  EXPECT_EQ(Settings.TimerOff, 1);
  EXPECT_EQ(Settings.Border, 1);
  EXPECT_EQ(Settings.Offset, "$9000");
  EXPECT_EQ(Settings.OffsetDimmer, "$0000");
  EXPECT_EQ(Settings.OffsetValue, 36864);
  EXPECT_EQ(Settings.OffsetDimmerValue, 0);
  // Start must not touch File() here, as that would create an empty file. The log shows a single
  // read attempt and no write.
  EXPECT_EQ(gFileDouble.Calls, std::vector<std::string>{"read Ombrivo.ini"});
  SaveSettings();
  // OffsetDimmer starts as the text "$0000" but is saved as "$0", because saving formats the
  // number anew.
  EXPECT_EQ(gFileDouble.Files.at(kSettingsFileName), kDefaultSavedFile);
}

TEST_F(LoadSave, GroupAndKeysAnyCaseButNoBlanksInBrackets) {
  File() = "[SYSTEM]\r\nposwindowx = 12\r\nTIMERON = 9\r\noffset = \t$66c0 \r\n";
  Start();
  EXPECT_EQ(Settings.PosWindowX, 12);
  EXPECT_EQ(Settings.TimerOn, 9);
  EXPECT_EQ(Settings.Offset, "$66c0") << "blanks and tabs trimmed";

  // Start sets the defaults again, so the 12 and 9 loaded above cannot linger and hide a wrongly
  // accepted header.
  File() = "[ system ]\r\nPosWindowX = 12\r\nTimerOn = 9\r\n";
  Start();
  EXPECT_EQ(Settings.PosWindowX, 0);
  EXPECT_EQ(Settings.TimerOn, 3);
}

TEST_F(LoadSave, UserAdditionsAreNotCarriedOver) {
  File() =
      "; my cockpit\r\n[other]\r\nX = 1\r\n[system]\r\nPosWindowX = 100\r\nExtra = 5\r\n"
      "Offset = %1001000000000000 ; bus\r\nOffsetDimmer = 00010\r\n";
  Start();
  SaveSettings();
  std::string expected = SavedFileWith("PosWindowX", "100");
  // "Offset = " with its blank cannot match inside "OffsetDimmer = ". The binary text is 36864,
  // saved as $9000; the decimal 00010 is ten, saved as $A.
  expected = expected.substr(0, expected.find("Offset = ")) + "Offset = $9000" +
             expected.substr(expected.find("\r\nTimerOn"));
  expected = expected.substr(0, expected.find("OffsetDimmer = ")) + "OffsetDimmer = $A\r\n";
  EXPECT_EQ(File(), expected);
}

TEST_F(LoadSave, SaveThatCannotWriteKeepsTheOldFile) {
  const std::string old = FileWithKey("TimerOn", "9");
  Start();
  Settings.TimerOn = 42;
  // A full disk fails at the commit, the other two already at the begin.
  for (int blocked = 0; blocked < 3; ++blocked) {
    ResetFileDouble();
    File() = old;
    if (blocked == 0) gFileDouble.DiskFull = true;
    if (blocked == 1) gFileDouble.ReadOnly.insert(kSettingsFileName);
    if (blocked == 2) gFileDouble.Locked.insert(kSettingsFileName);
    SaveSettings();
    EXPECT_EQ(gFileDouble.Files.at(kSettingsFileName), old) << blocked;
  }
  // The last round left the file locked, which would also block reading. The 9 then comes from the
  // old file, not from the 42 in memory or the default 3.
  gFileDouble.Locked.clear();
  Start();
  EXPECT_EQ(Settings.TimerOn, 9);
}

}  // namespace
