// Starting a Windows program under another Linux locale from a program that runs under Wine, so its
// code page for non-Unicode programs is that locale's (LANG=ja_JP.UTF-8 gives 932). Wine takes a new
// Windows process's locale from the Linux environment of the process that starts it, and a Windows
// program hands its environment block on to Linux programs alone: so the program is started through
// Linux's wine, with LANG in that block. Wine gives no handle of the Windows process that results; it
// is found by its image, which must be a copy of the program that no other process runs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win_test_support.h"

namespace wintest {

// Starts exe (full path of a copy of its own) in folder cwd under the Linux locale lang, with
// environment's NAME=value put into its environment too, and waits up to budget_ms for its process,
// which child then holds. False when there is no Linux side (on Windows) or no such process came.
bool StartUnderLocale(ChildProcess& child, const std::string& exe, const std::string& cwd, const std::string& lang,
                      const std::vector<std::string>& environment, DWORD budget_ms);

}  // namespace wintest
