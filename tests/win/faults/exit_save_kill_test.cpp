// Ombrivo.exe killed at random moments of its exit save: whatever the moment, Ombrivo.ini holds
// either the file it started with or the file it was writing, whole. OMBRIVO_EXIT_KILLS sets the
// number of kills (30 by default; scripts/long runs 1000).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "ombrivo_process.h"

namespace faults {
namespace {

// Not in the form Ombrivo writes, so the saved file differs from it in every line.
const char kOldFile[] =
    "; laid over the volt gauge\r\n[system]\r\nPosWindowX=120\r\nPosWindowY=80\r\nTailleWindowX=200\r\n"
    "TailleWindowY=150\r\nTimerOn=5\r\nTimerOff=2\r\nBorder=1\r\nOffset=$9000\r\nOffsetDimmer=$66C0\r\n";

void SpinMicroseconds(LONGLONG us) {
  LARGE_INTEGER f, start, now;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&start);
  do QueryPerformanceCounter(&now);
  while ((now.QuadPart - start.QuadPart) * 1000000 / f.QuadPart < us);
}

TEST(ExitSaveKilled, SettingsFileIsAlwaysTheOldOrTheNewOne) {
  int kills = 30;
  if (const char* env = std::getenv("OMBRIVO_EXIT_KILLS")) kills = std::atoi(env);

  // One exit left alone gives the new file and how long a close takes from request to end.
  wintest::OmbrivoProcess run;
  ASSERT_TRUE(run.Start(kOldFile));
  // Start-up queues a few window events, each taking a main-loop pass; a close asked for after they
  // are worked off always takes about as long.
  ASSERT_TRUE(run.WaitEventsHandled());
  const ULONGLONG asked = GetTickCount64();
  ASSERT_TRUE(run.RequestClose());
  ASSERT_TRUE(run.Process.WaitExit(10000));
  const DWORD close_ms = static_cast<DWORD>(GetTickCount64() - asked);
  const std::string new_file = run.IniBytes();
  ASSERT_NE(new_file, kOldFile);
  ASSERT_NE(new_file.find("PosWindowX = 120\r\n"), std::string::npos) << new_file;
  const std::string side_file = run.IniPath() + ".tmp";

  const unsigned seed = GetTickCount();
  std::mt19937 random(seed);
  // Half the kills come at a random moment from the request to well past a normal exit; the other
  // half aim at the save itself: a few milliseconds at most after its side file appears.
  std::uniform_int_distribution<DWORD> delay_ms(0, close_ms + close_ms / 2 + 5);
  std::uniform_int_distribution<LONGLONG> delay_us(0, 4000);
  int old_seen = 0, new_seen = 0, ended_first = 0, side_files = 0, aimed = 0;
  for (int i = 0; i < kills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i + 1) + ", seed " + std::to_string(seed));
    ASSERT_TRUE(wintest::WriteFileBytes(run.IniPath(), kOldFile));
    // A side file left by an earlier kill stays for the timed kills (the save must cope with it)
    // and goes before the aimed ones, whose mark is its appearance.
    if (i % 2 == 1) DeleteFileA(side_file.c_str());
    ASSERT_TRUE(run.Restart());
    ASSERT_TRUE(run.WaitEventsHandled());
    ASSERT_TRUE(run.RequestClose());
    bool ended = false;
    if (i % 2 == 0) {
      ended = WaitForSingleObject(run.Process.process, delay_ms(random)) == WAIT_OBJECT_0;
    } else {
      const ULONGLONG give_up = GetTickCount64() + 3 * close_ms + 1000;
      while (!wintest::FileExists(side_file) && run.Process.Running() && GetTickCount64() < give_up) {
      }
      aimed += wintest::FileExists(side_file);
      SpinMicroseconds(delay_us(random));
      ended = !run.Process.Running();
    }
    ended_first += ended;
    run.Process.Kill();
    const std::string now = run.IniBytes();
    ASSERT_TRUE(now == kOldFile || now == new_file) << "after a kill: \"" << now << "\"";
    ++(now == kOldFile ? old_seen : new_seen);
    side_files += wintest::FileExists(side_file);
  }
  std::printf(
      "%d kills (a close takes %lu ms; %d aimed at a save under way): old file %d, new file %d, "
      "ended before the kill %d, side file left %d\n",
      kills, close_ms, aimed, old_seen, new_seen, ended_first, side_files);
}

}  // namespace
}  // namespace faults
