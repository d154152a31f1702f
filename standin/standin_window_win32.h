// The stand-in's one window: a top-level window of the server class that answers the link's
// registered message, takes control commands, and shows the state with a gauge to cover.
#pragma once

#include <windows.h>

#include <string>

struct StandinWindowOptions {
  std::string ClassName = "UIPCMAIN";
  std::string LogPath;  // empty: the batch log is kept in memory only
  bool HasPosition = false;
  int X = 0, Y = 0;
};

// Creates and shows the window; null on failure.
HWND OpenStandinWindow(const StandinWindowOptions& options);
