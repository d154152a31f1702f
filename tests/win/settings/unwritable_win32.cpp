#include "unwritable_win32.h"

#include <windows.h>

#include <vector>

#include "win_test_support.h"

namespace {

bool FileOpensForWriting(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

bool FolderTakesNewFiles(const std::string& folder) {
  std::string probe = folder + "\\unwritable-probe";
  HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  DeleteFileA(probe.c_str());
  return true;
}

bool Writable(const Unwritable& u) { return u.IsFolder ? FolderTakesNewFiles(u.Path) : FileOpensForWriting(u.Path); }

// The Linux path of a Windows path, when running under Wine.
std::string UnixPathOf(const std::string& path) {
  using UnixNameFn = char*(CDECL*)(const WCHAR*);
  auto fn = reinterpret_cast<UnixNameFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!fn) return std::string();
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH) return std::string();
  std::vector<WCHAR> wide(MAX_PATH);
  MultiByteToWideChar(CP_ACP, 0, full, -1, wide.data(), MAX_PATH);
  char* unix_name = fn(wide.data());
  if (!unix_name) return std::string();
  std::string result = unix_name;
  HeapFree(GetProcessHeap(), 0, unix_name);
  return result;
}

// Wine starts Linux programs through CreateProcess; their exit code does not come back, so the
// caller checks the effect instead.
bool RunChattr(const std::string& flag, const std::string& unix_path) {
  const char* chattr = GetFileAttributesA("Z:\\usr\\bin\\chattr") != INVALID_FILE_ATTRIBUTES ? "/usr/bin/chattr"
                                                                                              : "/bin/chattr";
  std::string cmd = std::string(chattr) + " " + flag + " \"" + unix_path + "\"";
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

}  // namespace

Unwritable::Unwritable(const std::string& path, bool is_folder) : Path(path), IsFolder(is_folder) {
  if (!IsFolder) {
    SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_READONLY);
    if (!Writable(*this)) {
      Active = true;
      return;
    }
  }
  std::string unix_path = UnixPathOf(Path);
  if (unix_path.empty() || !RunChattr("+i", unix_path)) return;
  Immutable = true;
  Active = wintest::WaitUntil([&] { return !Writable(*this); }, 10000);
}

void Unwritable::Release() {
  if (Immutable) {
    std::string unix_path = UnixPathOf(Path);
    RunChattr("-i", unix_path);
    // An immutable path refuses attribute changes too: wait for the change to take.
    wintest::WaitUntil([&] { return SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL) != 0; }, 10000);
    Immutable = false;
  }
  SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // chattr takes effect asynchronously: a probe made just before it may not have been deletable.
  if (IsFolder) DeleteFileA((Path + "\\unwritable-probe").c_str());
  Active = false;
}

Unwritable::~Unwritable() { Release(); }
