/*
 * Plays the settings disk from one global record. A read works through bytes copied at its begin,
 * and a replace reaches the file map only at commit. Each begin checks the path against the
 * switches and sets the flag that the later piece or commit call requires.
 */
#include "settings_file_double.h"

#include <algorithm>
#include <cstring>

#include "settings/settings_file.h"

SettingsFileDouble gFileDouble;

void ResetFileDouble() { gFileDouble = SettingsFileDouble(); }

bool BeginSettingsFileRead(const char* path) {
  gFileDouble.Calls.push_back(std::string("read ") + path);
  gFileDouble.Reading = false;
  auto it = gFileDouble.Files.find(path);
  if (it == gFileDouble.Files.end() || gFileDouble.Locked.count(path)) return false;
  gFileDouble.Reading = true;
  gFileDouble.ReadBytes = it->second;
  gFileDouble.ReadAt = 0;
  return true;
}

bool ReadSettingsFilePiece(char* buffer, size_t capacity, size_t& got) {
  got = 0;
  if (!gFileDouble.Reading) return false;
  size_t left = gFileDouble.ReadBytes.size() - gFileDouble.ReadAt;
  // With PieceSize 4 and a larger buffer, a 10-byte file comes as 4, 4 and 2 bytes; the next call
  // still returns true, with got 0 marking the end.
  got = std::min(left, gFileDouble.PieceSize ? std::min(capacity, gFileDouble.PieceSize) : capacity);
  if (got) std::memcpy(buffer, gFileDouble.ReadBytes.data() + gFileDouble.ReadAt, got);
  gFileDouble.ReadAt += got;
  gFileDouble.BytesRead += got;
  return true;
}

void EndSettingsFileRead() {
  gFileDouble.Reading = false;
  gFileDouble.ReadBytes.clear();
}

bool BeginSettingsFileReplace(const char* path) {
  gFileDouble.Calls.push_back(std::string("begin ") + path);
  gFileDouble.Replacing = false;
  gFileDouble.Failure = SettingsFileFailure();
  // Tested before Locked, so a path in both sets reports ReadOnly.
  if (gFileDouble.ReadOnly.count(path)) return (gFileDouble.Failure = {SettingsFileFault::ReadOnly, 0}), false;
  if (gFileDouble.Locked.count(path)) return (gFileDouble.Failure = {SettingsFileFault::HeldByAnother, 32}), false;
  gFileDouble.Replacing = true;
  gFileDouble.ReplacePath = path;
  return true;
}

bool CommitSettingsFileReplace(const std::string& bytes) {
  gFileDouble.Calls.push_back("commit " + bytes);
  if (!gFileDouble.Replacing) return false;
  // Cleared before the disk-full test: a failed commit also ends the replace, leaves the old
  // content in the map, and needs a new begin.
  gFileDouble.Replacing = false;
  if (gFileDouble.DiskFull) return (gFileDouble.Failure = {SettingsFileFault::DiskFull, 112}), false;
  gFileDouble.Files[gFileDouble.ReplacePath] = bytes;
  return true;
}

void AbortSettingsFileReplace() {
  gFileDouble.Calls.push_back("abort");
  gFileDouble.Replacing = false;
}

SettingsFileFailure LastSettingsFileFailure() { return gFileDouble.Failure; }

std::string SettingsFileFullPath(const char* path) { return std::string("C:\\cockpit\\") + path; }
