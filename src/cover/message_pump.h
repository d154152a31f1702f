// The thread's message queue, seen from the cover's event fetch (Win32 layer: message_pump_win32.cpp).
#pragma once

#include <cstdint>

// Takes at most one message without waiting, translates and dispatches it, and gives its number.
// Returns false when no message was waiting.
bool PumpOneMessage(int32_t& message);

// Takes, translates and dispatches the key messages of the cover that carry no command waiting at the
// head of the queue, however many: presses, repeats and releases that neither nudge the cover nor
// are ones the system makes a command of, Alt's own press and repeats, and the characters made of
// key presses. Returns whether another message waits behind them (looking costs what taking costs,
// so an idle pass still looks at its queue once).
bool PumpKeysWithoutCommand();
