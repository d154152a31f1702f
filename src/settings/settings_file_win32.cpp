// The settings file on disk. Reading shares generously so a file open in an editor still loads.
// Saving first makes sure the old file may be replaced at all (not read-only, nobody else has it
// open), then writes a new file of its own in the same folder and swaps it in with one rename,
// holding the old file against other writers until then.
#include "settings/settings_file.h"

#include <windows.h>

#include <utility>

#include "common/precise_sleep.h"
#include "common/scoped_win32.h"

namespace {

ScopedHandle gRead;

struct Replacement {
  bool Active = false;
  std::string Path;
  std::string TempPath;
  ScopedHandle Hold;  // the existing file, open for writing with read sharing only; none if there was no file
  ScopedHandle Temp;  // the new file receiving the content
};

Replacement gReplace;
SettingsFileFailure gFailure;

SettingsFileFault FaultOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return SettingsFileFault::NotAllowed;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return SettingsFileFault::HeldByAnother;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return SettingsFileFault::DiskFull;
    default:
      return SettingsFileFault::Other;
  }
}

// Notes why the save failed, from the error of the step that failed; false, for the caller to return.
bool Failed(DWORD error) {
  gFailure = {FaultOf(error), error};
  return false;
}
bool Failed(SettingsFileFault fault, DWORD error) {
  gFailure = {fault, error};
  return false;
}

// A virus scanner or indexer may have the file open for a moment just when it is taken or swapped.
const int kTries = 8;
const unsigned kPauseMs = 40;

bool WriteWhole(HANDLE file, const std::string& bytes) {
  if (bytes.empty()) return true;
  DWORD put = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
}

// Opens the old file at path for the time of the save, or finds there is none (hold stays empty).
// False when it must be left alone.
bool HoldOldFile(const std::string& path, ScopedHandle& hold) {
  // Under Wine run as root an open for writing, and the rename after it, go around the read-only
  // attribute; Windows refuses both. Asking first keeps the promise on both.
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return Failed(SettingsFileFault::Other, ERROR_DIRECTORY);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    return Failed(SettingsFileFault::ReadOnly, 0);
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (attempt > 0) PreciseSleep(kPauseMs);
    // Opening for writing without emptying proves the file can be written (not locked against
    // writers, not in an unwritable place) and keeps other writers out from now on.
    ScopedHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
      DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND) return true;
      if (error == ERROR_SHARING_VIOLATION) continue;
      return Failed(error);
    }
    // With writers kept out, a read that lets in writers only opens when no other program has the
    // file open at all, whatever that program lets others do. One that lets everybody in would
    // otherwise see its file replaced under it on Windows, and make the rename fail under Wine.
    ScopedHandle alone(
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (alone.Valid()) {
      hold = std::move(file);
      return true;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION) return Failed(GetLastError());
  }
  return Failed(ERROR_SHARING_VIOLATION);
}

HANDLE CreateNewFile(const std::string& path) {
  // CREATE_NEW never opens anything that already sits at the name; the flag keeps Windows from
  // following a link there to create its target.
  return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool SameAsciiName(const std::string& a, const std::string& b) {
  auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Where a handle's file really is, links resolved; empty if that cannot be told.
std::string FinalPathOf(HANDLE handle) {
  char path[MAX_PATH];
  DWORD n = GetFinalPathNameByHandleA(handle, path, MAX_PATH, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  return n == 0 || n >= MAX_PATH ? std::string() : std::string(path, n);
}

// The folder of path and the name in it.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  size_t slash = path.find_last_of("\\/");
  folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes what sits at path when it is what a save cut short leaves: a plain file of its own (no
// folder, no link, no second name) that nobody has open. Under Wine a link to a file looks like a
// plain file and deleting it by name deletes its target, so the file is opened first, its final
// path must be that very name in its folder, and only then is it deleted through that handle.
bool RemoveLeftover(const std::string& path) {
  ScopedHandle file(CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info) || info.nNumberOfLinks != 1 ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)))
    return false;
  std::string folder, name;
  SplitPath(path, folder, name);
  ScopedHandle folder_handle(CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  std::string expected = folder_handle.Valid() ? FinalPathOf(folder_handle.Get()) : std::string();
  if (expected.empty()) return false;
  if (expected.back() != '\\') expected += '\\';
  if (!SameAsciiName(FinalPathOf(file.Get()), expected + name)) return false;
  FILE_DISPOSITION_INFO dispose = {TRUE};
  return SetFileInformationByHandle(file.Get(), FileDispositionInfo, &dispose, sizeof dispose);
}

// Creates the new file under the first of the side names that can be had.
bool CreateTempFile(Replacement& r) {
  // What stopped each name: only names taken (something sits there) mean that none was free; the
  // same refusal at every name is the folder's.
  DWORD refusal = ERROR_SUCCESS;
  bool only_taken = true, same_refusal = true;
  for (int n = 0; n < kSettingsTempNames; ++n) {
    std::string name = SettingsTempPath(r.Path, n);
    ScopedHandle temp(CreateNewFile(name));
    DWORD error = temp.Valid() ? ERROR_SUCCESS : GetLastError();
    // A leftover of an earlier save goes; anything else at the name stays as it is, and the next
    // name is tried.
    if (!temp.Valid() && RemoveLeftover(name)) {
      temp = ScopedHandle(CreateNewFile(name));
      if (!temp.Valid()) error = GetLastError();
    }
    if (temp.Valid()) {
      r.TempPath = name;
      r.Temp = std::move(temp);
      return true;
    }
    only_taken = only_taken && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
    same_refusal = same_refusal && (n == 0 || error == refusal);
    if (n == 0) refusal = error;
  }
  if (only_taken || !same_refusal) return Failed(SettingsFileFault::NoSideName, 0);
  return Failed(refusal);
}

bool SwapIn(const Replacement& r) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (attempt > 0) PreciseSleep(kPauseMs);
    if (MoveFileExA(r.TempPath.c_str(), r.Path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
  }
  return Failed(GetLastError());
}

}  // namespace

bool BeginSettingsFileRead(const char* path) {
  gRead = ScopedHandle(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  return gRead.Valid();
}

bool ReadSettingsFilePiece(char* buffer, size_t capacity, size_t& got) {
  got = 0;
  if (!gRead.Valid()) return false;
  DWORD ask = capacity > MAXDWORD ? MAXDWORD : static_cast<DWORD>(capacity);
  DWORD n = 0;
  if (!ReadFile(gRead.Get(), buffer, ask, &n, nullptr)) return false;
  got = n;
  return true;
}

void EndSettingsFileRead() { gRead.Close(); }

bool BeginSettingsFileReplace(const char* path) {
  AbortSettingsFileReplace();
  gFailure = SettingsFileFailure();
  Replacement r;
  r.Path = path;
  if (!HoldOldFile(r.Path, r.Hold) || !CreateTempFile(r)) return false;
  r.Active = true;
  gReplace = std::move(r);
  return true;
}

bool CommitSettingsFileReplace(const std::string& bytes) {
  if (!gReplace.Active) return Failed(SettingsFileFault::Other, 0);
  Replacement r = std::exchange(gReplace, Replacement());
  bool ok = WriteWhole(r.Temp.Get(), bytes) && FlushFileBuffers(r.Temp.Get());
  if (!ok) Failed(GetLastError());
  r.Temp.Close();
  // The rename needs the old file closed by everyone, this process included.
  r.Hold.Close();
  ok = ok && SwapIn(r);
  if (!ok) {
    DeleteFileA(r.TempPath.c_str());
    return false;
  }
  // Side files that saves cut short left under the other names go too, so none stays for long.
  for (int n = 0; n < kSettingsTempNames; ++n)
    if (SettingsTempPath(r.Path, n) != r.TempPath) RemoveLeftover(SettingsTempPath(r.Path, n));
  return true;
}

void AbortSettingsFileReplace() {
  if (!gReplace.Active) return;
  Replacement r = std::exchange(gReplace, Replacement());
  r.Temp.Close();
  r.Hold.Close();
  DeleteFileA(r.TempPath.c_str());
}

SettingsFileFailure LastSettingsFileFailure() { return gFailure; }

std::string SettingsFileFullPath(const char* path) {
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(path, MAX_PATH, full, nullptr);
  return n == 0 || n >= MAX_PATH ? std::string(path) : std::string(full, n);
}
