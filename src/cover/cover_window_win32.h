// The cover window's Win32 handles, for the layer that implements cover_window.h and for tests
// that look at the real window.
#pragma once

#include <windows.h>

// One window per process; null before OpenCover and after CloseCover.
extern HWND CoverWindow;

// Window class registered by OpenCover for the cover alone.
inline constexpr const char* kCoverClassName = "OmbrivoCover";
// Style the window is created with and its outer size computed for (no minimise/maximise box yet).
inline constexpr DWORD kCoverCreateStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
// Every bit of the full frame: caption, system menu, sizing border, minimise and maximise boxes.
inline constexpr DWORD kCoverFrameBits = WS_OVERLAPPEDWINDOW;
