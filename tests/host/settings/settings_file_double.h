// In-memory stand-in for the settings file layer (settings/settings_file.h): files are strings in a
// map, the failures a disk can show are switches, and every call is logged. Host tests and the fuzz
// target link it where the Windows build links the real layer.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/settings_file.h"

struct SettingsFileDouble {
  std::map<std::string, std::string> Files;  // path -> content
  std::set<std::string> ReadOnly;            // can be read, cannot be replaced (also: folder read-only)
  std::set<std::string> Locked;              // another program holds it without sharing: no read, no write
  bool DiskFull = false;                     // the next commit fails
  size_t PieceSize = 0;                      // the most one read hands out (0: as much as asked)
  std::vector<std::string> Calls;            // "read P", "begin P", "commit <bytes>", "abort"
  size_t BytesRead = 0;                      // handed out by reads since the last reset
  bool Reading = false;
  std::string ReadBytes;
  size_t ReadAt = 0;
  bool Replacing = false;
  std::string ReplacePath;
  SettingsFileFailure Failure;  // what the last begin or commit gave as its reason
};

extern SettingsFileDouble gFileDouble;

// Empties the disk, clears every switch and the log.
void ResetFileDouble();
