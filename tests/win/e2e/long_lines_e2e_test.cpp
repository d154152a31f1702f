// A settings file with lines of hundreds of MiB inside its group, with the real Ombrivo.exe driven
// from outside: it opens with the group's values, in little memory, and ends with code 0.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <string>

#include "long_lines_file.h"
#include "ombrivo_process.h"

namespace {

using namespace wintest;

constexpr int kX = 150, kY = 160;

// Inside [system], a line of 300 MiB of a key Ombrivo does not read, then one of a key it reads:
// both builds open with the values before, inside and after them (the long value read as its first
// MiB) and end with code 0. Such a line once made the 32-bit build die of bad_alloc at start and the
// 64-bit one hold it twice over, so the peak working set is held to a bound far below the line.
TEST(SettingsLongLines, OpenWithTheValuesAroundThem) {
  constexpr int kLineMiB = 300;
  OmbrivoProcess p;
  ASSERT_TRUE(p.MakeFolder("long-lines"));
  // No hexadecimal digit follows the offset: its number ends where the long run starts.
  ASSERT_TRUE(WriteLongLinesFile(
      p.IniPath(), {{"[system]\r\nPosWindowX = " + std::to_string(kX) + "\r\nFoo=", kLineMiB, 'x'},
                    {"\r\nOffset = $1234", kLineMiB, 'x'},
                    {"\r\nPosWindowY = " + std::to_string(kY) +
                     "\r\nTailleWindowX = 200\r\nTailleWindowY = 150\r\nOffsetDimmer = $66C0\r\n"}}));
  ASSERT_TRUE(p.Launch()) << "the program did not open a window";
  EXPECT_EQ(WindowRectOf(p.Window).left, kX);
  EXPECT_EQ(WindowRectOf(p.Window).top, kY);
  EXPECT_EQ(ClientSizeOf(p.Window).cx, 200);
  EXPECT_EQ(ClientSizeOf(p.Window).cy, 150);
  PROCESS_MEMORY_COUNTERS memory = {};
  ASSERT_TRUE(GetProcessMemoryInfo(p.Process.process, &memory, sizeof memory));
  EXPECT_LT(memory.PeakWorkingSetSize, SIZE_T{128} << 20) << "the long lines were held";
  ASSERT_TRUE(p.CloseAfterEvents()) << "no exit with code 0";
  IniValues saved;
  saved.pos_x = kX;
  saved.pos_y = kY;
  saved.size_x = 200;
  saved.size_y = 150;
  saved.offset = "$1234";
  saved.offset_dimmer = "$66C0";
  EXPECT_EQ(p.IniBytes(), IniText(saved));
}

}  // namespace
