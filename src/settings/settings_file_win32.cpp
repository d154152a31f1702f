// The settings file on disk. Reading shares generously so a file open in an editor still loads;
// saving writes a side file in the same folder and swaps it in with one rename, holding the old
// file against other writers until then.
#include "settings/settings_file.h"

#include <windows.h>

#include <utility>

#include "common/precise_sleep.h"

namespace {

struct Replacement {
  bool Active = false;
  std::string Path;
  std::string TempPath;
  HANDLE Hold = INVALID_HANDLE_VALUE;  // the existing file, open for writing with read sharing only
  HANDLE Temp = INVALID_HANDLE_VALUE;  // the side file receiving the new content
};

Replacement gReplace;

// A virus scanner or indexer may have the file open for a moment just when it is swapped.
const int kSwapTries = 8;
const unsigned kSwapPauseMs = 40;

const char kTempSuffix[] = ".tmp";

void CloseIfOpen(HANDLE& handle) {
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

bool WriteWhole(HANDLE file, const std::string& bytes) {
  if (bytes.empty()) return true;
  DWORD put = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
}

bool SwapIn(const Replacement& r) {
  for (int attempt = 0; attempt < kSwapTries; ++attempt) {
    if (attempt > 0) PreciseSleep(kSwapPauseMs);
    if (MoveFileExA(r.TempPath.c_str(), r.Path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
  }
  return false;
}

}  // namespace

bool ReadSettingsFile(const char* path, std::string& bytes) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  bool ok = true;
  char chunk[8192];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  CloseHandle(file);
  return ok;
}

bool BeginSettingsFileReplace(const char* path) {
  AbortSettingsFileReplace();
  Replacement r;
  r.Path = path;
  r.TempPath = r.Path + kTempSuffix;
  // Opening the old file for writing without emptying it proves it can be replaced (not read-only,
  // not locked by another program) and keeps others from writing it meanwhile.
  r.Hold = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (r.Hold == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  // CREATE_ALWAYS also reuses a side file left behind by a run that was killed while saving.
  r.Temp = CreateFileA(r.TempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (r.Temp == INVALID_HANDLE_VALUE) {
    CloseIfOpen(r.Hold);
    return false;
  }
  r.Active = true;
  gReplace = std::move(r);
  return true;
}

bool CommitSettingsFileReplace(const std::string& bytes) {
  if (!gReplace.Active) return false;
  Replacement r = std::exchange(gReplace, Replacement());
  bool ok = WriteWhole(r.Temp, bytes) && FlushFileBuffers(r.Temp);
  CloseIfOpen(r.Temp);
  // The rename needs the old file closed by everyone, this process included.
  CloseIfOpen(r.Hold);
  ok = ok && SwapIn(r);
  if (!ok) DeleteFileA(r.TempPath.c_str());
  return ok;
}

void AbortSettingsFileReplace() {
  if (!gReplace.Active) return;
  Replacement r = std::exchange(gReplace, Replacement());
  CloseIfOpen(r.Temp);
  CloseIfOpen(r.Hold);
  DeleteFileA(r.TempPath.c_str());
}
