// The Wine harness itself: a temp folder round trip and a child process exit code, so a broken
// session shows up here first rather than as a confusing failure elsewhere.
#include <gtest/gtest.h>

#include "win_test_support.h"

TEST(Harness, TempFolderHoldsWhatIsWrittenAndGoesAway) {
  std::string dir = wintest::MakeTempDir("harness");
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(wintest::WriteFileBytes(dir + "a.bin", std::string("x\0y\r\n", 5)));
  std::string back;
  ASSERT_TRUE(wintest::ReadFileBytes(dir + "a.bin", back));
  EXPECT_EQ(back, std::string("x\0y\r\n", 5));
  wintest::RemoveTree(dir);
  EXPECT_FALSE(wintest::FileExists(dir));
}

TEST(Harness, ChildProcessReportsItsExitCode) {
  char sysdir[MAX_PATH];
  GetSystemDirectoryA(sysdir, MAX_PATH);
  wintest::ChildProcess child;
  ASSERT_TRUE(child.Start(std::string(sysdir) + "\\cmd.exe", "/c exit 7", ""));
  DWORD code = 0;
  ASSERT_TRUE(child.WaitExit(20000, &code));
  EXPECT_EQ(code, 7u);
}
