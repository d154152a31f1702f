// What Ombrivo.exe carries besides its code: a GUI subsystem, icon group 1 with its three images,
// a manifest asking for common controls 6, and version information of this version.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ombrivo_version.h"
#include "win_test_support.h"

namespace {

#pragma pack(push, 2)
struct IconDirEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bit_count;
  DWORD bytes;
  WORD id;
};
struct IconDir {
  WORD reserved, type, count;
  IconDirEntry entries[1];
};
#pragma pack(pop)

std::string ResourceBytes(HMODULE m, LPCSTR name, LPCSTR type) {
  HRSRC r = FindResourceA(m, name, type);
  if (r == nullptr) return std::string();
  HGLOBAL g = LoadResource(m, r);
  return std::string(static_cast<const char*>(LockResource(g)), SizeofResource(m, r));
}

TEST(CoverExeResources, IconManifestVersionAndGuiSubsystem) {
  const std::string exe = wintest::ExeDir() + "Ombrivo.exe";
  std::string image;
  ASSERT_TRUE(wintest::ReadFileBytes(exe, image));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image.data() + dos->e_lfanew);
  EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);

  HMODULE m = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(m, nullptr);
  const std::string group = ResourceBytes(m, MAKEINTRESOURCEA(1), reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
  ASSERT_GE(group.size(), 6u);
  const auto* dir = reinterpret_cast<const IconDir*>(group.data());
  ASSERT_EQ(dir->count, 3);
  std::vector<int> widths;
  for (int i = 0; i < dir->count; ++i) {
    widths.push_back(dir->entries[i].width);
    EXPECT_EQ(dir->entries[i].width, dir->entries[i].height);
    EXPECT_FALSE(ResourceBytes(m, MAKEINTRESOURCEA(dir->entries[i].id), reinterpret_cast<LPCSTR>(RT_ICON)).empty());
  }
  EXPECT_EQ(widths, (std::vector<int>{16, 32, 48}));

  const std::string manifest = ResourceBytes(m, MAKEINTRESOURCEA(1), reinterpret_cast<LPCSTR>(RT_MANIFEST));
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\""), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos) << manifest;
  FreeLibrary(m);

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), OMBRIVO_VERSION_MAJOR);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), OMBRIVO_VERSION_MINOR);
  char* text = nullptr;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040C04E4\\FileVersion", reinterpret_cast<void**>(&text), &len));
  EXPECT_STREQ(text, OMBRIVO_VERSION_TEXT);
}

}  // namespace
