/*
 * Starts the bench's child programs and reads their windows, memory, file size and processor time.
 * Processor time is taken from the Linux side first and from GetProcessTimes when that side gives
 * nothing. Readings are running totals, so a caller subtracts two of them, and -1 stands for
 * unknown at either end.
 */
#include "bench_processes_win32.h"

#include <cstdlib>

#include "process_windows.h"
#include "unix_side_win32.h"
#include "win_test_support.h"

std::string Exe(const char* name) { return wintest::ExeDir() + name; }

HWND WaitWindow(const char* cls, DWORD pid, DWORD budget_ms) {
  HWND found = nullptr;
  wintest::WaitUntil(
      [&] {
        found = wintest::ProcessWindow(pid, cls);
        return found != nullptr;
      },
      budget_ms, 1);
  return found;
}

PROCESS_MEMORY_COUNTERS_EX Memory(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX m = {};
  m.cb = sizeof m;
  GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m), sizeof m);
  return m;
}

SIZE_T Commit(const PROCESS_MEMORY_COUNTERS_EX& m) { return m.PrivateUsage ? m.PrivateUsage : m.PagefileUsage; }

double MiB(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

long long FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

long long CpuNs(HANDLE process, const std::string& unix_name) {
  if (!unix_name.empty()) {
    const long long ns = SessionCpuNs(unix_name);
    if (ns >= 0) return ns;
  }
  return WindowsCpuNs(process);
}

long long WindowsCpuNs(HANDLE process) {
  FILETIME created, ended, kernel, user;
  if (!process || !GetProcessTimes(process, &created, &ended, &kernel, &user)) return -1;
  // FILETIME holds 100 ns units in two 32-bit halves, so a low half of 3 with a zero high half
  // ends up as 300 ns.
  auto ticks = [](const FILETIME& f) { return static_cast<long long>(f.dwHighDateTime) << 32 | f.dwLowDateTime; };
  return (ticks(kernel) + ticks(user)) * 100;
}

long long ExchangesServed(standin::Standin& server) {
  // "exchanges N client-version V"
  const std::string stats = server.Send("stats");
  // The prefix is 10 characters long, which is where the number starts: "exchanges 42
  // client-version 1" gives 42.
  if (stats.rfind("exchanges ", 0) != 0) return -1;
  return std::strtoll(stats.c_str() + 10, nullptr, 10);
}

bool StartBenchProgram(BenchProgram* program, const char* name, const std::string& args) {
  const std::string unix_name = std::string("\\") + name;
  // Listed before the start on purpose: the new process is recognised by its absence from this
  // list, so a list taken later would already hold it.
  const std::vector<unsigned> before = SessionUnixPids(unix_name);
  if (!program->Process.Start(Exe(name), args, "")) return false;
  program->UnixPid = NewSessionUnixPid(before, unix_name);
  return true;
}

long long ProcessCpuNs(unsigned unix_pid, HANDLE process) {
  const long long ns = unix_pid ? UnixCpuNs(unix_pid) : -1;
  return ns >= 0 ? ns : WindowsCpuNs(process);
}
