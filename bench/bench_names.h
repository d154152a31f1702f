// Names the bench programs find each other by, and the offsets they poll.
#pragma once

#include <cstdint>

inline constexpr const char* kEchoClassName = "OmbrivoBenchEcho";
inline constexpr const char* kEchoMessageName = "OmbrivoBenchEcho";
inline constexpr const char* kEmptyWindowClassName = "OmbrivoBenchEmpty";

// The dimmer offset the bench gives Ombrivo. The stand-in is not told about it, so a dimmer change
// does not make it repaint its gauge, which would hold up its answer to the next poll and measure
// the stand-in.
inline constexpr uint32_t kBenchDimmerOffset = 0x66C0;
