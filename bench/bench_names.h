// Names the bench programs find each other by.
#pragma once

inline constexpr const char* kEchoClassName = "OmbrivoBenchEcho";
inline constexpr const char* kEchoMessageName = "OmbrivoBenchEcho";
inline constexpr const char* kEmptyWindowClassName = "OmbrivoBenchEmpty";
