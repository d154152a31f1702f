// Real keyboard input (SendInput), for the suites whose cover reads the modifiers from the key state,
// which posted messages leave as they were.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace wintest {

// The held keys go down, key is pressed and let go, the held keys come up, in one SendInput.
void TypeKey(std::initializer_list<WORD> held, WORD key);

}  // namespace wintest
