// What Ombrivo.exe carries besides its code: a GUI subsystem, icon group 1 with its three images,
// a manifest asking for common controls 6, the user's own rights without file virtualisation and
// naming the Windows versions it knows, and version information of this version.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ombrivo_version.h"
#include "win_test_support.h"

namespace {

#pragma pack(push, 2)
// Packed to 2, an entry takes 14 bytes, with id at offset 12, as the resource stores it. Natural
// alignment would pad it to 16, and each entry after the first would be read from the wrong place.
struct IconDirEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bit_count;
  DWORD bytes;
  WORD id;
};
struct IconDir {
  WORD reserved, type, count;
  // Declared with one element, but count of them follow each other in the resource, right after
  // the 6 bytes of the header.
  IconDirEntry entries[1];
};
#pragma pack(pop)

// Returns a copy, because LockResource points into the mapped module and that memory is gone after
// FreeLibrary. A resource that is not found gives an empty string, which the callers test for.
std::string ResourceBytes(HMODULE m, LPCSTR name, LPCSTR type) {
  HRSRC r = FindResourceA(m, name, type);
  if (r == nullptr) return std::string();
  HGLOBAL g = LoadResource(m, r);
  return std::string(static_cast<const char*>(LockResource(g)), SizeofResource(m, r));
}

std::string ExeManifest() {
  // Mapped as a data file, the exe has its resources read without any of its code run or its
  // imports loaded.
  HMODULE m = LoadLibraryExA((wintest::ExeDir() + "Ombrivo.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (m == nullptr) return std::string();
  std::string manifest = ResourceBytes(m, MAKEINTRESOURCEA(1), reinterpret_cast<LPCSTR>(RT_MANIFEST));
  FreeLibrary(m);
  return manifest;
}

// The attribute name="..." of the first element tag that opens with tag, or "" when there is none.
std::string AttributeOf(const std::string& xml, const std::string& tag, const std::string& name) {
  // The space after the tag keeps a longer element name from matching. Since tag is plain text, it
  // may carry leading attributes to pick one element among several, as the assemblyIdentity check
  // does; that also fixes their order and spacing in the manifest.
  const size_t open = xml.find("<" + tag + " ");
  if (open == std::string::npos) return std::string();
  const size_t close = xml.find('>', open);
  const std::string element = xml.substr(open, close - open);
  // The space in front keeps name from matching the end of a longer attribute name.
  const size_t at = element.find(" " + name + "=\"");
  if (at == std::string::npos) return std::string();
  // Skips the space, the name, the equals sign and the opening quote: for level that is 5 + 3 = 8
  // characters, which leaves begin on the first letter of asInvoker.
  const size_t begin = at + name.size() + 3;
  return element.substr(begin, element.find('"', begin) - begin);
}

TEST(CoverExeResources, ManifestRunsAsTheUserWithoutVirtualisationOnEveryWindowsItNames) {
  const std::string manifest = ExeManifest();
  ASSERT_FALSE(manifest.empty());
  // Without a requested level a 32-bit exe is a legacy program whose files Windows redirects.
  EXPECT_EQ(AttributeOf(manifest, "requestedExecutionLevel", "level"), "asInvoker") << manifest;
  EXPECT_EQ(AttributeOf(manifest, "requestedExecutionLevel", "uiAccess"), "false") << manifest;
  // Compared as text, not as parsed XML, so a namespace prefix, single quotes or other spacing in
  // the manifest would fail here although the meaning is the same.
  EXPECT_NE(manifest.find("<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">"), std::string::npos)
      << manifest;
  struct KnownWindows {
    const char* Name;
    const char* Id;
  };
  const KnownWindows known[] = {
      {"Windows 7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
      {"Windows 8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
      {"Windows 8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
      {"Windows 10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
  };
  for (const KnownWindows& k : known)
    EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + k.Id + "\"/>"), std::string::npos) << k.Name;
  // Common controls 6 stays.
  EXPECT_EQ(AttributeOf(manifest, "assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\"",
                        "version"),
            "6.0.0.0")
      << manifest;
}

TEST(CoverExeResources, IconManifestVersionAndGuiSubsystem) {
  const std::string exe = wintest::ExeDir() + "Ombrivo.exe";
  std::string image;
  ASSERT_TRUE(wintest::ReadFileBytes(exe, image));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
  // e_lfanew is the file offset of the NT headers. Subsystem lies at the same offset in the 32-bit
  // and 64-bit optional headers, so this reads either build.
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
    // The group holds only a directory; the pixels are in a separate RT_ICON resource that the
    // entry names by id, so a listed size could still lack its image.
    EXPECT_FALSE(ResourceBytes(m, MAKEINTRESOURCEA(dir->entries[i].id), reinterpret_cast<LPCSTR>(RT_ICON)).empty());
  }
  // Compares the order as well: the group has to list its images from small to large.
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
  // The pointers VerQueryValueA gives back lead into info, so info has to outlive fixed and text,
  // and neither is freed.
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
  // The high word holds the major number and the low word the minor one: version 1.2 would be
  // 0x00010002.
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), OMBRIVO_VERSION_MAJOR);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), OMBRIVO_VERSION_MINOR);
  char* text = nullptr;
  // The block name in the path must equal the one in the version resource, or the query fails
  // before the text is compared.
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040C04E4\\FileVersion", reinterpret_cast<void**>(&text), &len));
  EXPECT_STREQ(text, OMBRIVO_VERSION_TEXT);
}

}  // namespace
