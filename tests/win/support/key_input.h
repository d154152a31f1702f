// Real keyboard input (SendInput), for the suites whose cover reads the modifiers from the key state,
// which posted messages leave as they were.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace wintest {

// One key going down or up as a program sends it: its virtual key, with its scan code or without
// (0), and flags such as KEYEVENTF_EXTENDEDKEY for a key the program marks as extended.
INPUT KeyEvent(WORD vk, bool up, DWORD flags = 0, WORD scan = 0);
// The keys in one SendInput call: one burst, as button boxes and macro programs send them.
void SendKeys(std::vector<INPUT> keys);

// The held keys go down, key is pressed and let go, the held keys come up, in one SendInput.
void TypeKey(std::initializer_list<WORD> held, WORD key);

}  // namespace wintest
