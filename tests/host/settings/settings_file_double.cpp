#include "settings_file_double.h"

#include "settings/settings_file.h"

SettingsFileDouble gFileDouble;

void ResetFileDouble() { gFileDouble = SettingsFileDouble(); }

bool ReadSettingsFile(const char* path, std::string& bytes) {
  gFileDouble.Calls.push_back(std::string("read ") + path);
  auto it = gFileDouble.Files.find(path);
  if (it == gFileDouble.Files.end() || gFileDouble.Locked.count(path)) return false;
  bytes = it->second;
  return true;
}

bool BeginSettingsFileReplace(const char* path) {
  gFileDouble.Calls.push_back(std::string("begin ") + path);
  gFileDouble.Replacing = false;
  if (gFileDouble.ReadOnly.count(path) || gFileDouble.Locked.count(path)) return false;
  gFileDouble.Replacing = true;
  gFileDouble.ReplacePath = path;
  return true;
}

bool CommitSettingsFileReplace(const std::string& bytes) {
  gFileDouble.Calls.push_back("commit " + bytes);
  if (!gFileDouble.Replacing) return false;
  gFileDouble.Replacing = false;
  if (gFileDouble.DiskFull) return false;
  gFileDouble.Files[gFileDouble.ReplacePath] = bytes;
  return true;
}

void AbortSettingsFileReplace() {
  gFileDouble.Calls.push_back("abort");
  gFileDouble.Replacing = false;
}
