/*
 * Builds a Linux env command line, starts it, then polls the process list until a live process
 * runs the given exe. The process created directly is of no use for waiting, so its handles are
 * dropped and the one found by image goes to the ChildProcess. A file name match narrows the list
 * and file identity decides.
 */
#include "linux_start.h"

#include <tlhelp32.h>

namespace wintest {

namespace {

// Wine's Z: drive is normally the Linux root, so finding this file tells that there is a Linux
// side.
constexpr const char kLinuxWine[] = "Z:\\usr\\bin\\wine";

// Whether two paths name the same file, whatever drive or form each path has.
bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION info[2] = {};
  const std::string* paths[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    // Access 0 asks for file information only, and full sharing avoids a conflict with other opens
    // of a running exe.
    HANDLE h = CreateFileA(paths[i]->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const BOOL ok = GetFileInformationByHandle(h, &info[i]);
    CloseHandle(h);
    if (!ok) return false;
  }
  // Volume serial and file index together identify a file, so a Z: path and a C: path to it
  // compare equal.
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// The running process whose image is exe, opened with all access; null when there is none.
HANDLE ProcessOfImage(const std::string& exe, DWORD* id) {
  // Without a backslash, npos + 1 is 0 and the whole string is the name.
  const std::string name = exe.substr(exe.find_last_of('\\') + 1);
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE found = nullptr;
  PROCESSENTRY32 entry = {};
  // Process32First fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more && found == nullptr; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, name.c_str()) != 0) continue;
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, entry.th32ProcessID);
    if (process == nullptr) continue;
    char image[MAX_PATH];
    DWORD size = MAX_PATH;
    // The zero wait times out only while the process runs, so one that has ended but is still
    // listed is passed over. A match keeps its handle open for the caller.
    if (QueryFullProcessImageNameA(process, 0, image, &size) && SameFile(image, exe) &&
        WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
      found = process;
      *id = entry.th32ProcessID;
    } else {
      CloseHandle(process);
    }
  }
  CloseHandle(snapshot);
  return found;
}

}  // namespace

bool StartThroughLinux(ChildProcess& child, const std::string& exe, const std::string& cwd,
                       const std::vector<std::string>& variables, DWORD budget_ms) {
  if (GetFileAttributesA(kLinuxWine) == INVALID_FILE_ATTRIBUTES) return false;
  // env takes what it unsets before what it sets.
  std::string unset, set;
  for (const std::string& v : variables) {
    // "LC_ALL=" has its sign at 6 and length 7, so it becomes -u "LC_ALL"; "LANG=x" is passed on
    // whole. The quotes keep values with spaces in one argument.
    const size_t equals = v.find('=');
    if (equals + 1 == v.size())
      unset += " -u \"" + v.substr(0, equals) + "\"";
    else
      set += " \"" + v + "\"";
  }
  const std::string command = "/usr/bin/env" + unset + set + " /usr/bin/wine \"" + exe + "\"";
  // CreateProcessA takes a writable command line, hence the terminated copy.
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      cwd.empty() ? nullptr : cwd.c_str(), &si, &pi))
    return false;
  // What Wine hands back for a Linux program stands for nothing that can be waited on.
  for (HANDLE h : {pi.hThread, pi.hProcess})
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  DWORD id = 0;
  HANDLE process = nullptr;
  if (!WaitUntil([&] { return (process = ProcessOfImage(exe, &id)) != nullptr; }, budget_ms, 20)) return false;
  // The handle is not closed here, as child takes it over.
  child.Adopt(process, id);
  return true;
}

}  // namespace wintest
