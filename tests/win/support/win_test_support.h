// Small helpers shared by the suites that run under Wine: temporary folders, whole-file I/O,
// child processes, and waiting with a time budget while pumping this thread's messages.
// Add new helpers in a file of their own beside this one rather than growing this one.
#pragma once

#include <windows.h>

#include <string>

namespace wintest {

// Folder holding the running test exe (Ombrivo.exe and the stand-in are built beside it), with a trailing '\'.
std::string ExeDir();
// A new empty folder under %TEMP%, named after tag; RemoveTree deletes it with everything in it.
std::string MakeTempDir(const char* tag);
void RemoveTree(const std::string& dir);

bool ReadFileBytes(const std::string& path, std::string& bytes);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// Dispatches this thread's pending messages for ms milliseconds.
void PumpMessages(DWORD ms);

// Polls pred (pumping messages between polls) until it is true or budget_ms have passed.
template <class Pred>
bool WaitUntil(Pred pred, DWORD budget_ms, DWORD poll_ms = 5) {
  const ULONGLONG end = GetTickCount64() + budget_ms;
  for (;;) {
    if (pred()) return true;
    if (GetTickCount64() >= end) return pred();
    PumpMessages(poll_ms);
  }
}

// A child process; the destructor kills it if it still runs and closes the handles.
struct ChildProcess {
  HANDLE process = nullptr;
  HANDLE thread = nullptr;
  DWORD pid = 0;
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();
  // Starts exe (full path) with the command-line tail args in folder cwd (empty: this process's).
  // The handles of a process started earlier are let go first (that process is not ended). Started
  // suspended, it runs nothing until Resume: its id is known before it runs.
  bool Start(const std::string& exe, const std::string& args, const std::string& cwd, bool suspended = false);
  void Resume();
  // Takes on a process started another way (linux_start.h), by its handle (all access) and id, in
  // place of one started earlier, as Start would.
  void Adopt(HANDLE started, DWORD id);
  // Waits up to ms for the exit; returns true and the exit code when it ended.
  bool WaitExit(DWORD ms, DWORD* exit_code = nullptr);
  bool Running() const;
  void Kill();

 private:
  void CloseHandles();
};

}  // namespace wintest
