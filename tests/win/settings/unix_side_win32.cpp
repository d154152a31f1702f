/*
 * Gives a Windows test process a way to the Linux side when it runs under Wine. The path
 * conversion relies on a function looked up in kernel32 at run time, so its absence yields an
 * empty string instead of a load failure, and the link helper then stops before starting ln.
 */
#include "unix_side_win32.h"

#include <windows.h>

#include <vector>

std::string UnixPathOf(const std::string& path) {
  using UnixNameFn = char*(CDECL*)(const WCHAR*);
  auto fn = reinterpret_cast<UnixNameFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!fn) return std::string();
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  // When the buffer is too small the call returns the size it needs, so n >= MAX_PATH means full
  // holds no usable path.
  if (n == 0 || n >= MAX_PATH) return std::string();
  std::vector<WCHAR> wide(MAX_PATH);
  MultiByteToWideChar(CP_ACP, 0, full, -1, wide.data(), MAX_PATH);
  char* unix_name = fn(wide.data());
  if (!unix_name) return std::string();
  std::string result = unix_name;
  HeapFree(GetProcessHeap(), 0, unix_name);
  return result;
}

bool RunUnixProgram(const std::string& name, const std::string& args) {
  const bool in_usr = GetFileAttributesA(("Z:\\usr\\bin\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
  std::string cmd = (in_usr ? "/usr/bin/" : "/bin/") + name + " " + args;
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  // The wait result is dropped: after 10 seconds this returns true even with the program still
  // running.
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

bool MakeUnixLink(const std::string& link, const std::string& target) {
  std::string unix_link = UnixPathOf(link);
  if (unix_link.empty()) return false;
  return RunUnixProgram("ln", "-s \"" + target + "\" \"" + unix_link + "\"");
}
