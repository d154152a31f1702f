// The thread's message queue, seen from the cover's event fetch (Win32 layer: message_pump_win32.cpp).
#pragma once

#include <cstdint>

// Takes at most one message without waiting, translates and dispatches it, and gives its number.
// Returns false when no message was waiting.
bool PumpOneMessage(int32_t& message);

// Takes the next waiting message, translates and dispatches it, only when it is a key message of the
// cover that carries no command: a press, repeat or release that neither nudges the cover nor is one
// the system makes a command of, Alt's own press and repeats, and the characters made of key presses.
// Returns false, taking nothing, for any other message or none.
bool PumpKeyWithoutCommand();
