// The settings keep window values in 16 bits and byte values in 8: a wider number keeps its low
// bits, read as signed or unsigned as the field is. One place for the wrap, so every field wraps alike.
#pragma once

#include <cstdint>

inline int16_t Low16(int64_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }
inline uint8_t Low8(int64_t value) { return static_cast<uint8_t>(value & 0xFF); }
