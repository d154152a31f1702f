// The Wine harness itself: a temp folder round trip, a child process exit code and the count of a
// process's windows, so a broken session shows up here first rather than as a confusing failure
// elsewhere.
#include <gtest/gtest.h>

#include <atomic>

#include "process_windows.h"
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

namespace {

std::atomic<bool> gStopChurn{false};

// Hidden windows only, so the shared display shows nothing: three that stay, and a top-most one above
// them made and destroyed again and again, as another program's cover comes and goes.
DWORD WINAPI ChurnAboveThree(void*) {
  for (int i = 0; i < 3; ++i)
    CreateWindowExA(WS_EX_TOPMOST, "STATIC", "stays", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  while (!gStopChurn) {
    DestroyWindow(CreateWindowExA(WS_EX_TOPMOST, "STATIC", "goes", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                  nullptr));
  }
  return 0;
}

}  // namespace

// A count never misses a window for one destroyed above it meanwhile (a walk from window to window
// ended there: 28 to 37 of these 2000 counts missed some).
TEST(Harness, WindowCountHoldsWhileAnotherWindowComesAndGoesAboveThem) {
  HANDLE churn = CreateThread(nullptr, 0, ChurnAboveThree, nullptr, 0, nullptr);
  ASSERT_NE(churn, nullptr);
  ASSERT_TRUE(wintest::WaitUntil([] { return wintest::ProcessWindowCount(GetCurrentProcessId()) >= 3; }, 5000));
  int missed = 0;
  for (int i = 0; i < 2000; ++i)
    if (wintest::ProcessWindowCount(GetCurrentProcessId()) < 3) ++missed;
  gStopChurn = true;
  WaitForSingleObject(churn, 5000);
  CloseHandle(churn);
  EXPECT_EQ(missed, 0) << "of 2000 counts";
}
