/*
 * Starts Linux programs through CreateProcessA and reads /proc as ordinary files through drive Z:.
 * The process functions build on each other: SessionUnixPids filters the numbered folders of
 * /proc, SessionCpuNs adds up UnixCpuNs over that list, and NewSessionUnixPid polls it for a
 * newcomer. For the last, the caller takes the before list with SessionUnixPids ahead of starting
 * the program. Nothing is kept between calls, so each one reads /proc afresh.
 */
#include "unix_side_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "win_test_support.h"

std::string UnixPathOf(const std::string& path) {
  using UnixNameFn = char*(CDECL*)(const WCHAR*);
  // Looked up at run time because only Wine's kernel32 exports it; on Windows the pointer is null
  // and the result empty.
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
  // Wine allocates the name on the process heap, so it is freed there, once it has been copied.
  HeapFree(GetProcessHeap(), 0, unix_name);
  return result;
}

bool RunUnixProgram(const std::string& name, const std::string& args) {
  const bool in_usr = GetFileAttributesA(("Z:\\usr\\bin\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
  std::string cmd = (in_usr ? "/usr/bin/" : "/bin/") + name + " " + args;
  // CreateProcessA takes a writable, NUL-ended buffer for the command line.
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  // The outcome of this wait is not looked at: true means only that the program was started.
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

namespace {

// Names of the entries of a folder that are all digits.
std::vector<unsigned> NumberedEntries(const std::string& folder) {
  // A name counts only if strtoul consumes all of it, so "123" is taken while "self" and "12a" are
  // not.
  std::vector<unsigned> numbers;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return numbers;
  do {
    const char* name = found.cFileName;
    char* end = nullptr;
    const unsigned long n = std::strtoul(name, &end, 10);
    if (end != name && *end == '\0') numbers.push_back(static_cast<unsigned>(n));
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return numbers;
}

std::string ProcPath(unsigned pid) { return "Z:\\proc\\" + std::to_string(pid); }

}  // namespace

std::vector<unsigned> SessionUnixPids(const std::string& what) {
  std::vector<unsigned> pids;
  char prefix[MAX_PATH * 2];
  const DWORD n = GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
  if (n == 0 || n >= sizeof prefix) return pids;
  // Entries of environ and cmdline are separated by NUL bytes.
  const std::string mark = std::string("WINEPREFIX=") + prefix + std::string(1, '\0');
  // A process can end between the listing and the reads, so one whose files cannot be opened is
  // skipped.
  for (unsigned pid : NumberedEntries("Z:\\proc")) {
    std::string environment, cmdline;
    if (!wintest::ReadFileBytes(ProcPath(pid) + "\\environ", environment) ||
        !wintest::ReadFileBytes(ProcPath(pid) + "\\cmdline", cmdline))
      continue;
    // With a NUL in front, the first entry can match like the others. The NUL on both sides of the
    // mark makes it match a whole entry: prefix "/a" does not match "/ab".
    environment.insert(environment.begin(), '\0');
    if (environment.find(std::string(1, '\0') + mark) == std::string::npos) continue;
    // Arguments are NUL-separated here, so what has to lie within one argument: "a b" is not found
    // when a and b were passed separately.
    if (cmdline.find(what) != std::string::npos) pids.push_back(pid);
  }
  return pids;
}

long long UnixCpuNs(unsigned pid) {
  long long total = 0;
  bool any = false;
  for (unsigned tid : NumberedEntries(ProcPath(pid) + "\\task")) {
    std::string stat;
    if (!wintest::ReadFileBytes(ProcPath(pid) + "\\task\\" + std::to_string(tid) + "\\schedstat", stat)) continue;
    // The first figure in schedstat is the time spent on the processor; strtoll stops at the space
    // after it.
    total += std::strtoll(stat.c_str(), nullptr, 10);
    any = true;
  }
  return any ? total : -1;
}

long long SessionCpuNs(const std::string& what) {
  long long total = -1;
  for (unsigned pid : SessionUnixPids(what)) {
    const long long ns = UnixCpuNs(pid);
    // The total leaves -1 at the first readable process, so 0 ns used stays distinct from nothing
    // found.
    if (ns >= 0) total = (total < 0 ? 0 : total) + ns;
  }
  return total;
}

unsigned NewSessionUnixPid(const std::vector<unsigned>& before, const std::string& what, unsigned budget_ms) {
  const ULONGLONG end = GetTickCount64() + budget_ms;
  for (;;) {
    unsigned found = 0;
    int count = 0;
    for (unsigned pid : SessionUnixPids(what)) {
      if (std::find(before.begin(), before.end(), pid) != before.end()) continue;
      found = pid;
      ++count;
    }
    if (count == 1) return found;
    // Two newcomers cannot be told apart, so waiting longer is pointless. The deadline is tested
    // after the scan, so even a budget of 0 looks once.
    if (count > 1 || GetTickCount64() >= end) return 0;
    Sleep(20);
  }
}
