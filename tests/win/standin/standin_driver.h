// Tests' handle on a running OmbrivoStandin.exe: start it beside the test exe, send it control
// commands, read its batch log. The stand-in serves only the client process the test names.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win_test_support.h"

namespace standin {

// One line of the stand-in's batch log, taken apart.
struct LoggedRecord {
  uint32_t Position = 0;
  bool Read = false;
  uint32_t Offset = 0;
  uint32_t Size = 0;
  std::string Data;  // hex bytes of a write
};
struct LoggedBatch {
  uint32_t Pid = 0;
  int32_t Reply = 0;
  bool WellFormed = false;
  uint32_t End = 0;  // terminator position (or where the walk gave up)
  std::vector<LoggedRecord> Records;
};
bool ParseBatchLine(const std::string& line, LoggedBatch* batch);

struct Standin {
  wintest::ChildProcess Process;
  HWND Window = nullptr;

  // Starts the stand-in with the options args and waits (bounded) for its window.
  bool Start(const std::string& args);
  // Sends one command; the reply, or "<no answer>".
  std::string Send(const std::string& command);
  // The kept batch log, only batches of client pid.
  std::vector<LoggedBatch> Batches(DWORD pid);
  // Asks the stand-in to vanish and waits for its process to end.
  bool Vanish();
};

// "--only-pid <this process>": the options every in-process client test starts the stand-in with.
std::string ServeOnlyMe();

}  // namespace standin
