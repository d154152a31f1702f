/*
 * Gives the suites scratch folders, whole-file reads and writes, message pumping and child process
 * control through direct Win32 calls. Folder names come back with a trailing backslash, so a file
 * name can be appended as it is. A ChildProcess holds one process at a time: Start and Adopt drop
 * the earlier handles first, and a null process handle makes the waiting and killing methods do
 * nothing.
 */
#include "win_test_support.h"

#include <cstdio>
#include <vector>

namespace wintest {

std::string ExeDir() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  return s.substr(0, s.find_last_of("\\/") + 1);
}

std::string MakeTempDir(const char* tag) {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  static LONG counter = 0;
  for (;;) {
    char name[MAX_PATH + 64];
    // The process id keeps programs running side by side apart, and the interlocked counter keeps
    // calls within one program apart, across threads too.
    std::snprintf(name, sizeof name, "%sombrivo-%s-%lu-%ld", base, tag, GetCurrentProcessId(),
                  InterlockedIncrement(&counter));
    if (CreateDirectoryA(name, nullptr)) return std::string(name) + "\\";
    // A folder left by an earlier process with the same id only costs another turn with the next
    // number; any other error ends the loop with an empty name.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::string();
  }
}

void RemoveTree(const std::string& dir) {
  // Without this, an empty name, as MakeTempDir gives on failure, would turn into a backslash: the
  // root of the current drive.
  if (dir.empty()) return;
  std::string d = dir;
  if (d.back() != '\\') d += '\\';
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((d + "*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      std::string full = d + name;
      // DeleteFileA refuses read-only files, so the attribute is cleared first; fd still holds the
      // listed attributes for the directory test.
      SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(full);
      else
        DeleteFileA(full.c_str());
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
  SetFileAttributesA(d.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryA(d.c_str());
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  // Full sharing lets a file be read while another program still has it open for writing.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
  CloseHandle(h);
  return true;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  // Empty content skips the write: CREATE_ALWAYS has already emptied the file, and put stays 0,
  // matching the size.
  BOOL ok = bytes.empty() || WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
  CloseHandle(h);
  return ok && put == bytes.size();
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void PumpMessages(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    ULONGLONG now = GetTickCount64();
    if (now >= end) return;
    // Sleeps until input arrives or the time runs out; now is below end here, so the subtraction
    // cannot wrap.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
  }
}

ChildProcess::~ChildProcess() {
  // Kill needs the process handle, so it comes before the handles are closed.
  Kill();
  CloseHandles();
}

void ChildProcess::CloseHandles() {
  if (thread) CloseHandle(thread);
  if (process) CloseHandle(process);
  thread = process = nullptr;
  pid = 0;
}

bool ChildProcess::Start(const std::string& exe, const std::string& args, const std::string& cwd, bool suspended) {
  CloseHandles();
  std::string cmd = "\"" + exe + "\"";
  if (!args.empty()) cmd += " " + args;
  // CreateProcessA takes a writable, NUL-terminated command line, hence the copy.
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // A busy Wine session now and then refuses a start for a moment with ERROR_INTERNAL_ERROR (seen in
  // loaded runs: an Ombrivo.exe that never started, nothing of ours having run): asked again, within
  // a budget, as a user would start it again. Any other error is the caller's to see.
  const ULONGLONG end = GetTickCount64() + 10000;
  while (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, suspended ? CREATE_SUSPENDED : 0, nullptr,
                         cwd.empty() ? nullptr : cwd.c_str(), &si, &pi)) {
    const DWORD error = GetLastError();
    if (error != ERROR_INTERNAL_ERROR || GetTickCount64() >= end) {
      SetLastError(error);
      return false;
    }
    std::printf("(%s: CreateProcess error %lu, asked again)\n", exe.c_str(), error);
    Sleep(200);
  }
  process = pi.hProcess;
  thread = pi.hThread;
  pid = pi.dwProcessId;
  return true;
}

void ChildProcess::Resume() {
  // An adopted process has no thread handle, so this does nothing for it.
  if (thread) ResumeThread(thread);
}

void ChildProcess::Adopt(HANDLE started, DWORD id) {
  CloseHandles();
  process = started;
  pid = id;
}

bool ChildProcess::WaitExit(DWORD ms, DWORD* exit_code) {
  if (!process || WaitForSingleObject(process, ms) != WAIT_OBJECT_0) return false;
  if (exit_code) GetExitCodeProcess(process, exit_code);
  return true;
}

bool ChildProcess::Running() const { return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

void ChildProcess::Kill() {
  if (Running()) {
    TerminateProcess(process, 9);
    // TerminateProcess returns before the process is gone, so its end is waited for, up to 5 s.
    WaitForSingleObject(process, 5000);
  }
}

}  // namespace wintest
