// The thread's message queue, seen from the cover's event fetch (Win32 layer: message_pump_win32.cpp).
#pragma once

#include <cstdint>

// Takes at most one message without waiting, translates and dispatches it, and gives its number.
// Returns false when no message was waiting.
bool PumpOneMessage(int32_t& message);
