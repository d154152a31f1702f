// OmbrivoStandin.exe as a process: start options, --help, the window class option, the --send mode's
// exit codes, vanishing, and the batch log file written for a real client.
#include <gtest/gtest.h>

#include "link/link_open.h"
#include "link/link_process.h"
#include "link/request_area.h"
#include "standin_driver.h"
#include "win_test_support.h"

namespace {

// Returns the exe's exit code, or 1000 when it doesn't start and 1002 when it outlasts 30 seconds,
// values kept apart from the 0, 1 and 2 the tests expect.
DWORD RunStandinExe(const std::string& args) {
  wintest::ChildProcess child;
  if (!child.Start(wintest::ExeDir() + "OmbrivoStandin.exe", args, "")) return 1000;
  DWORD code = 1001;
  if (!child.WaitExit(30000, &code)) return 1002;
  return code;
}

TEST(StandinProcess, SendModeFindsTheRunningStandinAndReportsThroughItsExitCode) {
  EXPECT_EQ(RunStandinExe("--send ping"), 1u) << "no stand-in running";
  standin::Standin s;
  ASSERT_TRUE(s.Start(standin::ServeOnlyMe()));
  EXPECT_EQ(RunStandinExe("--send power 1"), 0u);
  EXPECT_EQ(s.Send("get 0x9000"), "1");
  EXPECT_EQ(RunStandinExe("--send \"avionics 1\""), 0u) << "one quoted argument works too";
  EXPECT_EQ(s.Send("get 0x2E80"), "1");
  EXPECT_EQ(RunStandinExe("--send frobnicate"), 2u);
  EXPECT_EQ(RunStandinExe("--to-pid " + std::to_string(s.Process.pid) + " --send ping"), 0u);
  EXPECT_EQ(RunStandinExe("--to-pid " + std::to_string(s.Process.pid + 4) + " --send ping"), 1u);
}

TEST(StandinProcess, StartOptionsRunAsCommandsAndBadOnesStopTheStart) {
  standin::Standin s;
  ASSERT_TRUE(s.Start("--power-offset 0x66C0 --dimmer-offset 0x66C1 --power 1 --dimmer 77 --server-version 0x19990000"));
  EXPECT_EQ(s.Send("get 0x66C0"), "1");
  EXPECT_EQ(s.Send("get 0x66C1"), "77");
  EXPECT_EQ(s.Send("server-version"), "0x19990000");
  EXPECT_EQ(FindWindowExA(nullptr, nullptr, "UIPCMAIN", nullptr), s.Window);
  EXPECT_TRUE(s.Vanish());
  EXPECT_FALSE(IsWindow(s.Window));

  // 300 is more than one byte holds and "stray" is no option. Both must end the process with 2;
  // one that kept running would give 1002 after 30 seconds.
  EXPECT_EQ(RunStandinExe("--power 300"), 2u);
  EXPECT_EQ(RunStandinExe("stray"), 2u);
}

// What a user of the zip types first: every option and command is listed, on the standard output,
// and the stand-in exits 0 without opening a window.
TEST(StandinProcess, HelpListsEveryOptionAndCommand) {
  char temp[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
  const std::string out = std::string(temp) + "standin-help-" + std::to_string(GetCurrentProcessId()) + ".txt";
  wintest::ChildProcess cmd;
  ASSERT_TRUE(cmd.Start("C:\\windows\\system32\\cmd.exe",
                        "/c \"\"" + wintest::ExeDir() + "OmbrivoStandin.exe\" --help > \"" + out + "\"\"", ""));
  DWORD code = 1001;
  ASSERT_TRUE(cmd.WaitExit(30000, &code));
  EXPECT_EQ(code, 0u);
  std::string help;
  ASSERT_TRUE(wintest::ReadFileBytes(out, help));
  DeleteFileA(out.c_str());
  for (const char* word :
       {"--class", "--log", "--pos", "--send", "--to-pid", "--help", "--power-offset", "--dimmer-offset", "ping",
        "avionics", "power N", "dimmer N", "set OFFSET", "get OFFSET", "cover-ini", "gauge", "stats", "log clear",
        "only-pid", "server-version", "sim-version", "sim-tag", "zero-versions", "reply N", "hang MS", "freeze",
        "corrupt id", "corrupt off", "vanish"})
    EXPECT_NE(help.find(word), std::string::npos) << word << " is not in:\n" << help;
  EXPECT_EQ(FindWindowExA(nullptr, nullptr, "UIPCMAIN", nullptr), nullptr);
}

TEST(StandinProcess, ClassOptionGivesTheFallbackServerWindow) {
  standin::Standin s;
  ASSERT_TRUE(s.Start("--class FS98MAIN " + standin::ServeOnlyMe()));
  EXPECT_EQ(FindWindowExA(nullptr, nullptr, "FS98MAIN", nullptr), s.Window);
  EXPECT_EQ(FindWindowExA(nullptr, nullptr, "UIPCMAIN", nullptr), nullptr);
}

TEST(StandinProcess, LogFileHoldsEveryBatchOfARealClient) {
  const std::string dir = wintest::MakeTempDir("standin-log");
  const std::string log = dir + "batches.log";
  {
    // The inner scope destroys s before RemoveTree deletes the folder its log is in.
    standin::Standin s;
    ASSERT_TRUE(s.Start("--log \"" + log + "\" " + standin::ServeOnlyMe()));
    LinkResult result = LinkResult(-1);
    ASSERT_TRUE(LinkOpen(0, &result)) << result;
    uint8_t power = 0;
    ASSERT_TRUE(LinkRead(0x9000, 1, &power, &result));
    ASSERT_TRUE(LinkProcess(&result));
    LinkClose();
    std::string text;
    ASSERT_TRUE(wintest::ReadFileBytes(log, text));
    const std::string pid = "pid 0x" + [] {
      char hex[16];
      wsprintfA(hex, "%X", static_cast<unsigned>(GetCurrentProcessId()));
      return std::string(hex);
    }();
    // LinkOpen alone produces this batch. Each read takes 16 bytes plus its data and the write 12
    // plus its data: 0 + 16 + 4 = 20, 20 + 16 + 4 = 40, 40 + 12 + 2 = 54.
    EXPECT_NE(text.find("batch 1 " + pid + " reply 1 end 54 | 0 read 0x3304 4 | 20 read 0x3308 4 | 40 write 0x330A 2 =D207\r\n"),
              std::string::npos)
        << text;
    // The one-byte LinkRead is the only record here, so the batch ends at 16 + 1 = 17.
    EXPECT_NE(text.find("batch 2 " + pid + " reply 1 end 17 | 0 read 0x9000 1\r\n"), std::string::npos) << text;
  }
  wintest::RemoveTree(dir);
}

}  // namespace
