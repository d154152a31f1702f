// Starting a Windows program through Linux's env and wine, from a program that runs under Wine, for
// what Wine takes from a new process's Linux environment alone: its locale (LANG=ja_JP.UTF-8 gives the
// code page 932 for non-Unicode programs) and WINEDLLOVERRIDES. A Windows program started the usual way
// gets its parent's Linux environment whatever block it is passed, and Wine hands a Linux program
// started from Windows no WINEDLLOVERRIDES. Wine gives no handle of the Windows process that results:
// it is found by its image, which must be a copy of the program that no other process runs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win_test_support.h"

namespace wintest {

// Starts exe (full path of a copy of its own) in folder cwd through Linux's wine, with each NAME=value
// of variables set in its environment (a NAME= with nothing after it takes NAME away), and waits up to
// budget_ms for its process, which child then holds. False when there is no Linux side (on Windows)
// or no such process came.
bool StartThroughLinux(ChildProcess& child, const std::string& exe, const std::string& cwd,
                       const std::vector<std::string>& variables, DWORD budget_ms);

}  // namespace wintest
