// The cover's title: the version and whether the link to FSUIPC is up, the only status the user sees.
// Portable: the texts, and what the window layer (cover_title_win32.cpp) does with them.
#pragma once

#include "ombrivo_version.h"

// Windows-1252: 0xE9 is e acute.
inline constexpr char kTitleConnected[] = "Ombrivo " OMBRIVO_VERSION_TEXT " - FSUIPC connect\xE9";
inline constexpr char kTitleNotConnected[] = "Ombrivo " OMBRIVO_VERSION_TEXT " - FSUIPC Non connect\xE9";

// Title with the link state, connected or not. Set when the state differs from the last call's, or
// when the window reads other bytes than it did right after the last set (compared with those bytes,
// not with the text, which a code page other than Western European reads back otherwise); read on
// every call, so a title changed from outside is put right by the next.
void SetCoverTitle(bool connected);
// The window is gone: the next cover's title is set on its first call.
void ForgetCoverTitle();
