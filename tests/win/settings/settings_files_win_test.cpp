// The settings on real files under Windows: the same example tables as the host suite, then what
// only a real disk shows: sharing with other programs, read-only files and folders, whatever else
// sits at the side file's name, a swap that fails at the last moment, files of hundreds of
// megabytes, and a save killed at random moments.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>
#include <winioctl.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "save_loop_records.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings_cases.h"
#include "unix_side_win32.h"
#include "unwritable_win32.h"
#include "win_test_support.h"

namespace {

const std::string kFile = kSettingsFileName;
const std::string kTemp = SettingsTempPath(kFile, 0);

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
  std::string Bytes(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(wintest::ReadFileBytes(dir_ + name, bytes)) << name;
    return bytes;
  }
  // Starts the holder helper on name in the test folder and waits until it has the file open.
  void StartHolder(wintest::ChildProcess& holder, const char* access, const char* share, const std::string& name) {
    char event_name[64];
    std::snprintf(event_name, sizeof event_name, "ombrivo-holder-%lu-%d", GetCurrentProcessId(), holders_++);
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event_name);
    ASSERT_TRUE(ready);
    bool started = holder.Start(wintest::ExeDir() + "settings_file_holder.exe",
                                std::string(event_name) + " " + access + " " + share + " " + name, dir_);
    HANDLE both[2] = {ready, holder.process};
    DWORD opened = started ? WaitForMultipleObjects(2, both, FALSE, 20000) : WAIT_FAILED;
    CloseHandle(ready);
    ASSERT_EQ(opened, WAIT_OBJECT_0) << "the holder did not open " << name;
  }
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
  int holders_ = 0;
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

TEST_F(SettingsFiles, LeftoverSideFilesDoNotBreakTheSaveAndGo) {
  PutFile(FileWithKey("TimerOn", "9"));
  ASSERT_TRUE(wintest::WriteFileBytes(dir_ + kTemp, "half a fi"));
  ASSERT_TRUE(wintest::WriteFileBytes(dir_ + SettingsTempPath(kFile, kSettingsTempNames - 1), ""));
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

// The attribute alone: under Wine run as root it does not stop a write or a rename by itself.
TEST_F(SettingsFiles, ReadOnlyAttributeKeepsFileAndAttribute) {
  const std::string old = FileWithKey("TimerOn", "9");
  PutFile(old);
  ASSERT_TRUE(SetFileAttributesA(kFile.c_str(), FILE_ATTRIBUTE_READONLY));
  Start();
  EXPECT_EQ(Settings.TimerOn, 9);
  EXPECT_FALSE(IniCreate(kFile));
  Settings.TimerOn = 1;
  SaveSettings();
  EXPECT_NE(GetFileAttributesA(kFile.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  SetFileAttributesA(kFile.c_str(), FILE_ATTRIBUTE_NORMAL);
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
      {"r", "rwd", true},   // reading it, lets others read, write and delete
      {"rw", "rwd", true},  // reading and writing it, lets others do anything
  };
  const std::string old = FileWithKey("TimerOn", "9");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Access) + " shared " + c.Share);
    PutFile(old);
    {
      wintest::ChildProcess holder;
      ASSERT_NO_FATAL_FAILURE(StartHolder(holder, c.Access, c.Share, kFile));
      Start();
      EXPECT_EQ(Settings.TimerOn, c.Loads ? 9 : 3);
      EXPECT_FALSE(IniCreate(kFile));
      Settings.TimerOn = 1;
      SaveSettings();
    }  // the holder is killed here
    EXPECT_EQ(File(), old);
    EXPECT_EQ(Listing(), kOnlyTheFile);
  }
}

// Whatever else sits at the side file's name is not the save's to use or follow: the save goes
// through under another name and leaves it as it was.
TEST_F(SettingsFiles, SomethingAtTheSideNameIsNeitherUsedNorFollowed) {
  const std::string old = FileWithKey("TimerOn", "9");
  const std::string saved = SavedFileWith("TimerOn", "1");
  auto save = [&] {
    PutFile(old);
    Start();
    Settings.TimerOn = 1;
    SaveSettings();
    EXPECT_EQ(File(), saved);
    for (int n = 1; n < kSettingsTempNames; ++n)
      EXPECT_FALSE(wintest::FileExists(dir_ + SettingsTempPath(kFile, n))) << "a side file was left: " << n;
  };
  {
    SCOPED_TRACE("a folder");
    ASSERT_TRUE(CreateDirectoryA(kTemp.c_str(), nullptr));
    ASSERT_TRUE(wintest::WriteFileBytes(dir_ + kTemp + "\\inside", "theirs"));
    save();
    EXPECT_EQ(Listing(), (std::set<std::string>{kFile, kTemp}));
    EXPECT_EQ(Bytes(kTemp + "\\inside"), "theirs");
    wintest::RemoveTree(dir_ + kTemp);
  }
  {
    SCOPED_TRACE("a file another program holds open");
    ASSERT_TRUE(wintest::WriteFileBytes(dir_ + kTemp, "theirs"));
    {
      wintest::ChildProcess holder;
      ASSERT_NO_FATAL_FAILURE(StartHolder(holder, "rw", "-", kTemp));
      save();
    }
    EXPECT_EQ(Bytes(kTemp), "theirs");
    ASSERT_TRUE(DeleteFileA(kTemp.c_str()));
  }
  // Links can only be made from the Linux side here (Wine's CreateSymbolicLinkA does nothing).
  if (UnixPathOf(dir_).empty()) GTEST_SKIP() << "links need Wine's Linux side";
  {
    SCOPED_TRACE("a link to a file elsewhere");
    ASSERT_TRUE(wintest::WriteFileBytes(dir_ + "elsewhere", "theirs"));
    ASSERT_TRUE(MakeUnixLink(dir_ + kTemp, "elsewhere"));
    ASSERT_TRUE(wintest::WaitUntil([&] { return wintest::FileExists(dir_ + kTemp); }, 10000));
    save();
    EXPECT_EQ(Bytes("elsewhere"), "theirs");
    EXPECT_EQ(Bytes(kTemp), "theirs") << "the link is still there";
    RunUnixProgram("rm", "-f \"" + UnixPathOf(dir_ + kTemp) + "\"");
    DeleteFileA("elsewhere");
  }
  {
    SCOPED_TRACE("a link to nothing");
    // Made to a file first so that its arrival shows, then left dangling.
    ASSERT_TRUE(wintest::WriteFileBytes(dir_ + "gone", ""));
    ASSERT_TRUE(MakeUnixLink(dir_ + kTemp, "gone"));
    ASSERT_TRUE(wintest::WaitUntil([&] { return wintest::FileExists(dir_ + kTemp); }, 10000));
    ASSERT_TRUE(DeleteFileA("gone"));
    save();
    EXPECT_FALSE(wintest::FileExists(dir_ + "gone")) << "the save wrote through the link";
    RunUnixProgram("rm", "-f \"" + UnixPathOf(dir_ + kTemp) + "\"");
  }
}

TEST_F(SettingsFiles, EverySideNameTakenKeepsTheOldFile) {
  const std::string old = FileWithKey("TimerOn", "9");
  PutFile(old);
  std::set<std::string> listing = kOnlyTheFile;
  for (int n = 0; n < kSettingsTempNames; ++n) {
    ASSERT_TRUE(CreateDirectoryA(SettingsTempPath(kFile, n).c_str(), nullptr));
    listing.insert(SettingsTempPath(kFile, n));
  }
  Start();
  EXPECT_FALSE(IniCreate(kFile));
  Settings.TimerOn = 1;
  SaveSettings();
  EXPECT_EQ(File(), old);
  EXPECT_EQ(Listing(), listing);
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

// Writes a file of size bytes holding each text at its offset and zero bytes everywhere else, left
// as holes where the file system allows, so that it costs neither disk nor time.
bool PutSparseFile(const std::string& path, const std::vector<std::pair<LONGLONG, std::string>>& texts, LONGLONG size) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD unused = 0;
  DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);  // no matter if refused
  bool ok = true;
  for (const auto& [offset, text] : texts) {
    LARGE_INTEGER at;
    at.QuadPart = offset;
    DWORD put = 0;
    ok = ok && SetFilePointerEx(h, at, nullptr, FILE_BEGIN) &&
         WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) && put == text.size();
  }
  LARGE_INTEGER end;
  end.QuadPart = size;
  ok = ok && SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
  CloseHandle(h);
  return ok;
}

SIZE_T PeakWorkingSet() {
  PROCESS_MEMORY_COUNTERS m = {};
  GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m);
  return m.PeakWorkingSetSize;
}

// A file of hundreds of megabytes opens, in both builds, with the values of its group, in little
// memory: the reader stops where the group's section ends, and passes over long lines without
// holding them, inside the group too (the gaps of the sparse file read as zero bytes, which end a
// number). Once it held the whole file, then the group's long lines, and the 32-bit build died of it.
TEST_F(SettingsFiles, HugeFileOpensWithItsValues) {
  const LONGLONG kSize = 300LL << 20;
  const std::string group = "[system]\r\nTimerOn = 9\r\nPosWindowX = 12\r\n";
  // Short lines cost the old reader most: each one it kept cost several times its length.
  std::string block;
  for (int i = 0; block.size() < (1 << 20); ++i) block += "Key" + std::to_string(i) + " = 1\r\n";
  const std::string other = "[other]\r\n";
  std::vector<std::pair<LONGLONG, std::string>> short_lines = {{0, other}};
  for (LONGLONG at = other.size(); at < (64 << 20); at += block.size()) short_lines.push_back({at, block});
  short_lines.push_back({short_lines.back().first + static_cast<LONGLONG>(block.size()), group});
  struct {
    const char* What;
    std::vector<std::pair<LONGLONG, std::string>> Texts;  // the last one ends the file
  } cases[] = {
      {"a small group first, then 300 MB", {{0, group + "[rest]\r\n"}, {kSize, "\r\n"}}},
      {"the group last, after a line and a header of 150 MB each",
       {{0, other + "x"}, {kSize / 2, "\r\n["}, {kSize, "\r\n" + group}}},
      {"the group last, after 64 MB of short lines", short_lines},
      {"lines of 150 MB inside the group, of a key not read and of one read",
       {{0, "[system]\r\nFoo="}, {kSize / 2, "\r\nPosWindowX = 12"}, {kSize, "\r\nTimerOn = 9\r\n"}}},
  };
  std::string saved = SavedFileWith("TimerOn", "9");
  saved.replace(saved.find("PosWindowX = 0"), 14, "PosWindowX = 12");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const LONGLONG size = c.Texts.back().first + static_cast<LONGLONG>(c.Texts.back().second.size());
    ASSERT_TRUE(PutSparseFile(dir_ + kFile, c.Texts, size));
    const SIZE_T peak_before = PeakWorkingSet();
    LARGE_INTEGER frequency, started, ended;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    Start();
    QueryPerformanceCounter(&ended);
    const SIZE_T growth = PeakWorkingSet() - peak_before;
    std::printf("%s: opened in %.0f ms, peak working set grew by %.1f MiB\n", c.What,
                1000.0 * static_cast<double>(ended.QuadPart - started.QuadPart) / static_cast<double>(frequency.QuadPart),
                static_cast<double>(growth) / (1 << 20));
    EXPECT_EQ(Settings.TimerOn, 9);
    EXPECT_EQ(Settings.PosWindowX, 12);
    EXPECT_LT(growth, SIZE_T{64} << 20) << "what lies outside the group was kept";
    SaveSettings();
    EXPECT_EQ(File(), saved);
  }
}

// Starts the save-loop helper. Under a loaded Wine a start right after the previous helper was
// killed has failed now and then; it is tried again after a pause, and the error is shown if it
// never comes up.
bool StartSaveLoop(wintest::ChildProcess& saver, const char* event_name, const std::string& dir, int& restarts) {
  DWORD error = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt > 0) {
      ++restarts;
      std::printf("starting the save loop failed with error %lu; trying again\n", error);
      wintest::PumpMessages(200);
    }
    if (saver.Start(wintest::ExeDir() + "settings_save_loop.exe", event_name, dir)) return true;
    error = GetLastError();
  }
  std::printf("starting the save loop failed with error %lu\n", error);
  return false;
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
  int restarts = 0;
  for (int i = 0; i < loops; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i) + ", seed " + std::to_string(seed));
    char event_name[64];
    std::snprintf(event_name, sizeof event_name, "ombrivo-saveloop-%lu-%d", GetCurrentProcessId(), i);
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event_name);
    ASSERT_TRUE(ready);
    wintest::ChildProcess saver;
    ASSERT_TRUE(StartSaveLoop(saver, event_name, dir_, restarts)) << "the helper did not start";
    HANDLE started[2] = {ready, saver.process};
    ASSERT_EQ(WaitForMultipleObjects(2, started, FALSE, 20000), WAIT_OBJECT_0) << "the helper did not start saving";
    CloseHandle(ready);
    ASSERT_EQ(WaitForSingleObject(saver.process, delay_ms(random)), static_cast<DWORD>(WAIT_TIMEOUT));
    saver.Kill();
    ASSERT_TRUE(saver.WaitExit(20000)) << "the killed helper did not end";
    std::string now = File();
    ASSERT_TRUE(now == saved[0] || now == saved[1]) << "file after the kill: \"" << now << "\"";
    ++seen[now == saved[1]];
    leftovers += Listing().size() > 1;
  }
  std::printf("%d kills: first record %d times, second %d times, side file left %d times, started again %d times\n",
              loops, seen[0], seen[1], leftovers, restarts);
  SetDefaultSettings();
  SaveSettings();
  EXPECT_EQ(File(), kDefaultSavedFile);
  EXPECT_EQ(Listing(), kOnlyTheFile);
}

}  // namespace
