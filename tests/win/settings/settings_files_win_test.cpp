// The settings on real files under Windows: the same example tables as the host suite, then what
// only a real disk shows: sharing with other programs, read-only files and folders, a swap that
// fails at the last moment, and a save killed at random moments.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "save_loop_records.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings_cases.h"
#include "unwritable_win32.h"
#include "win_test_support.h"

namespace {

const std::string kFile = kSettingsFileName;
const std::string kTemp = kFile + ".tmp";

class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    GetCurrentDirectoryA(MAX_PATH, old_dir_);
    dir_ = wintest::MakeTempDir("settings");
    ASSERT_FALSE(dir_.empty());
    ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
    SetDefaultSettings();
  }
  void TearDown() override {
    IniClose();
    SetCurrentDirectoryA(old_dir_);
    wintest::RemoveTree(dir_);
  }

  void Start() {
    SetDefaultSettings();
    LoadSettings();
    ParseSettingsOffsets();
  }
  std::string File() {
    std::string bytes;
    EXPECT_TRUE(wintest::ReadFileBytes(dir_ + kFile, bytes));
    return bytes;
  }
  void PutFile(const std::string& bytes) { ASSERT_TRUE(wintest::WriteFileBytes(dir_ + kFile, bytes)); }
  // Names in the test folder.
  std::set<std::string> Listing() {
    std::set<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir_ + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      std::string name = fd.cFileName;
      if (name != "." && name != "..") names.insert(name);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
  }
  const std::set<std::string> kOnlyTheFile{kFile};

  char old_dir_[MAX_PATH] = {};
  std::string dir_;
};

TEST(SettingsNumbers, ExampleTables) {
  for (const ParseNumberCase& c : kParseNumberCases)
    EXPECT_EQ(ParseNumber(c.Text), c.Result) << (c.Text ? c.Text : "(null)");
  for (const HexWordCase& c : kHexWordCases) EXPECT_EQ(FormatHexWord(c.Number), c.Text) << c.Number;
}

TEST_F(SettingsFiles, ExampleValuesLoadAndSaveBack) {
  for (const LoadSaveCase& c : kLoadSaveCases) {
    SCOPED_TRACE(std::string(c.Key) + " = " + c.FileValue);
    PutFile(FileWithKey(c.Key, c.FileValue));
    Start();
    EXPECT_EQ(SettingsFieldOf(Settings, c.Key), c.Field);
    SaveSettings();
    EXPECT_EQ(File(), SavedFileWith(c.Key, c.Saved));
  }
  EXPECT_EQ(Listing(), kOnlyTheFile);
}

TEST_F(SettingsFiles, MissingFileGivesDefaultsAndSaveCreatesTenLines) {
  Start();
  EXPECT_EQ(Settings.TailleWindowX, 290);
  EXPECT_EQ(Settings.OffsetValue, 36864);
  EXPECT_TRUE(Listing().empty()) << "loading creates nothing";
  SaveSettings();
  EXPECT_EQ(File(), kDefaultSavedFile);
  EXPECT_EQ(Listing(), kOnlyTheFile);
}

TEST_F(SettingsFiles, LineEndsAndMarkReadAlike) {
  for (const std::string f : {"[system]\nTimerOn = 4\nOffset = $66c0\n", "[system]\rTimerOn = 4\rOffset = $66c0\r",
                              "\xEF\xBB\xBF[system]\r\nTimerOn = 4\r\nOffset = $66c0\r\n"}) {
    PutFile(f);
    Start();
    EXPECT_EQ(Settings.TimerOn, 4) << f;
    EXPECT_EQ(Settings.OffsetValue, 0x66C0) << f;
  }
}

TEST_F(SettingsFiles, LeftoverSideFileDoesNotBreakTheSave) {
  PutFile(FileWithKey("TimerOn", "9"));
  ASSERT_TRUE(wintest::WriteFileBytes(dir_ + kTemp, "half a fi"));
  Start();
  SaveSettings();
  EXPECT_EQ(File(), SavedFileWith("TimerOn", "9"));
  EXPECT_EQ(Listing(), kOnlyTheFile);
}

TEST_F(SettingsFiles, ReadOnlyFileLoadsButIsNotWritten) {
  const std::string old = FileWithKey("TimerOn", "9");
  PutFile(old);
  Unwritable lock(dir_ + kFile, false);
  if (!lock.Active) GTEST_SKIP() << "no way to make a file read-only here";
  Start();
  EXPECT_EQ(Settings.TimerOn, 9);
  EXPECT_FALSE(IniCreate(kFile));
  Settings.TimerOn = 1;
  SaveSettings();
  lock.Release();
  EXPECT_EQ(File(), old);
  EXPECT_EQ(Listing(), kOnlyTheFile);
}

TEST_F(SettingsFiles, UnwritableFolderIsNotWritten) {
  const std::string old = FileWithKey("TimerOn", "9");
  PutFile(old);
  Unwritable lock(dir_, true);
  if (!lock.Active) GTEST_SKIP() << "no way to make a folder unwritable here";
  Start();
  EXPECT_EQ(Settings.TimerOn, 9);
  EXPECT_FALSE(IniCreate(kFile));
  Settings.TimerOn = 1;
  SaveSettings();
  lock.Release();
  EXPECT_EQ(File(), old);
  EXPECT_EQ(Listing(), kOnlyTheFile);
}

TEST_F(SettingsFiles, FileHeldByAnotherProgram) {
  struct {
    const char* Access;
    const char* Share;
    bool Loads;
  } cases[] = {
      {"w", "r", true},     // writing it, lets others read
      {"r", "r", true},     // reading it, lets nobody write
      {"rw", "-", false},   // no sharing at all
  };
  const std::string old = FileWithKey("TimerOn", "9");
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Access) + " shared " + c.Share);
    PutFile(old);
    char event_name[64];
    std::snprintf(event_name, sizeof event_name, "ombrivo-holder-%lu-%d", GetCurrentProcessId(), n++);
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event_name);
    ASSERT_TRUE(ready);
    {
      wintest::ChildProcess holder;
      ASSERT_TRUE(holder.Start(wintest::ExeDir() + "settings_file_holder.exe",
                               std::string(event_name) + " " + c.Access + " " + c.Share + " " + kFile, dir_));
      ASSERT_EQ(WaitForSingleObject(ready, 20000), WAIT_OBJECT_0);
      Start();
      EXPECT_EQ(Settings.TimerOn, c.Loads ? 9 : 3);
      EXPECT_FALSE(IniCreate(kFile));
      Settings.TimerOn = 1;
      SaveSettings();
    }  // the holder is killed here
    CloseHandle(ready);
    EXPECT_EQ(File(), old);
    EXPECT_EQ(Listing(), kOnlyTheFile);
  }
}

TEST_F(SettingsFiles, SwapRefusedAtTheLastMomentKeepsTheOldFile) {
  const std::string old = FileWithKey("TimerOn", "9");
  PutFile(old);
  ASSERT_TRUE(IniCreate(kFile));
  // While the new content is being made, others may read the file but not write it.
  HANDLE writer = CreateFileA(kFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  // A reader that does not allow deleting blocks the swap, as a scanner would.
  HANDLE reader = CreateFileA(kFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  IniSelectGroup("system");
  IniWriteInteger("TimerOn", 1);
  IniClose();
  CloseHandle(reader);
  EXPECT_EQ(File(), old);
  EXPECT_EQ(Listing(), kOnlyTheFile);
}

// Runs the save-loop helper and kills it at random moments. OMBRIVO_KILL_LOOPS sets the count
// (50 by default), e.g. 1000 for a long run outside ctest.
TEST_F(SettingsFiles, SaveKilledAtRandomLeavesOldOrNewFileWhole) {
  std::string saved[2];
  for (int which = 0; which < 2; ++which) {
    PutSaveLoopRecord(which);
    SaveSettings();
    saved[which] = File();
  }
  ASSERT_NE(saved[0], saved[1]);

  int loops = 50;
  if (const char* env = std::getenv("OMBRIVO_KILL_LOOPS")) loops = std::atoi(env);
  const unsigned seed = GetTickCount();
  std::mt19937 random(seed);
  std::uniform_int_distribution<DWORD> delay_ms(0, 30);
  int seen[2] = {0, 0};
  int leftovers = 0;
  for (int i = 0; i < loops; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i) + ", seed " + std::to_string(seed));
    char event_name[64];
    std::snprintf(event_name, sizeof event_name, "ombrivo-saveloop-%lu-%d", GetCurrentProcessId(), i);
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event_name);
    ASSERT_TRUE(ready);
    wintest::ChildProcess saver;
    ASSERT_TRUE(saver.Start(wintest::ExeDir() + "settings_save_loop.exe", event_name, dir_));
    HANDLE started[2] = {ready, saver.process};
    ASSERT_EQ(WaitForMultipleObjects(2, started, FALSE, 20000), WAIT_OBJECT_0) << "the helper did not start saving";
    CloseHandle(ready);
    ASSERT_EQ(WaitForSingleObject(saver.process, delay_ms(random)), static_cast<DWORD>(WAIT_TIMEOUT));
    saver.Kill();
    std::string now = File();
    ASSERT_TRUE(now == saved[0] || now == saved[1]) << "file after the kill: \"" << now << "\"";
    ++seen[now == saved[1]];
    leftovers += Listing().count(kTemp) != 0;
  }
  std::printf("%d kills: first record %d times, second %d times, side file left %d times\n", loops, seen[0], seen[1],
              leftovers);
  SetDefaultSettings();
  SaveSettings();
  EXPECT_EQ(File(), kDefaultSavedFile);
  EXPECT_EQ(Listing(), kOnlyTheFile);
}

}  // namespace
