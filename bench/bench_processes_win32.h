// The programs the bench starts and reads: where they are, their windows, their memory, their size
// and their processor time.
#pragma once

#include <windows.h>
#include <psapi.h>

#include <string>

#include "standin_driver.h"
#include "win_test_support.h"

// A program built beside the bench.
std::string Exe(const char* name);
// The first window of class cls of process pid, waited for up to budget_ms; null when none came.
HWND WaitWindow(const char* cls, DWORD pid, DWORD budget_ms);

PROCESS_MEMORY_COUNTERS_EX Memory(HANDLE process);
// Private bytes (commit charge): PrivateUsage, or PagefileUsage where the system leaves that 0.
SIZE_T Commit(const PROCESS_MEMORY_COUNTERS_EX& m);
double MiB(SIZE_T bytes);
long long FileSize(const std::string& path);

// Processor time of a process in ns: from the Linux side, summed over every process of this session
// whose command line holds unix_name, when there is one (exact, every thread); else what Windows counts.
long long CpuNs(HANDLE process, const std::string& unix_name);
// How many exchanges the stand-in has served since it started (its stats command); -1 when it did not say.
long long ExchangesServed(standin::Standin& server);

// A program of the bench started, and the Unix process that runs it (0: not told apart).
struct BenchProgram {
  wintest::ChildProcess Process;
  unsigned UnixPid = 0;
};
// Starts a program built beside the bench (name, command-line tail args) and finds its Unix process.
bool StartBenchProgram(BenchProgram* program, const char* name, const std::string& args);
// Processor time of one process in ns: its Unix process's when known, else what Windows counts.
long long ProcessCpuNs(unsigned unix_pid, HANDLE process);

// What Windows itself counts for a process (kernel and user time), in ns; -1 when it cannot say.
long long WindowsCpuNs(HANDLE process);
