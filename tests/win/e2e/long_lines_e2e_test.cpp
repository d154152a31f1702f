// A settings file with lines of hundreds of MiB inside its group, with the real Ombrivo.exe driven
// from outside: it opens with the group's values, in little memory, and ends with code 0.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <string>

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
  {
    HANDLE f = CreateFileA(p.IniPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    const std::string letters(1 << 20, 'x');  // no hexadecimal digit: the offset's number ends before them
    bool ok = true;
    auto put = [&](const std::string& text) {
      DWORD put = 0;
      ok = ok && WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) && put == text.size();
    };
    put("[system]\r\nPosWindowX = " + std::to_string(kX) + "\r\nFoo=");
    for (int mib = 0; mib < kLineMiB; ++mib) put(letters);
    put("\r\nOffset = $1234");
    for (int mib = 0; mib < kLineMiB; ++mib) put(letters);
    put("\r\nPosWindowY = " + std::to_string(kY) + "\r\nTailleWindowX = 200\r\nTailleWindowY = 150\r\n"
        "OffsetDimmer = $66C0\r\n");
    CloseHandle(f);
    ASSERT_TRUE(ok);
  }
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
