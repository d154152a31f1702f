// What the title test and its hook library inside Ombrivo share.
#pragma once

// Named shared memory holding one LONG: how many WM_SETTEXT the hooked process's windows were sent.
// Formatted with that process's id.
inline constexpr const char* kSetTextCounterName = "OmbrivoTestSetTextCount:%lu";
inline constexpr const char* kSetTextHookLibrary = "settext_count_hook.dll";
inline constexpr const char* kSetTextHookProc = "CountSetText";
