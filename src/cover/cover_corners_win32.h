// Square corners for the cover: Windows 11 rounds the corners of a window with a caption and a sizing
// border, as the framed cover has, and a cover laid exactly over a gauge must not lose its corners.
#pragma once

#include <windows.h>

// The corner request as it was last made: for which window, whether the desktop window manager's
// call was there to make it (before Windows 11 it is there and refuses; under Wine it does nothing),
// and what it answered. Nothing else depends on it: a request that fails changes nothing.
struct CornerRequest {
  HWND Window = nullptr;
  bool Made = false;
  HRESULT Result = E_FAIL;
};
extern CornerRequest CoverCornerRequest;

// Asks the desktop window manager not to round window's corners. The call is looked up at run time,
// in the system's own dwmapi.dll, so the program starts where it or the call is missing; any failure
// is ignored. Asked once, when the window is created: the preference belongs to the window and stays
// through its style changes.
void AskSquareCorners(HWND window);
