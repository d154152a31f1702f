// Checks the e2e suites about places share: where the display and Win32 show the real cover, and
// Sans Bordure switched from outside.
#pragma once

#include <windows.h>

#include "ombrivo_process.h"

// The cover stands at outline on the display and in Win32, and still does once every event the
// display's answers made has been handled.
void ExpectStandsAt(wintest::OmbrivoProcess& p, const RECT& outline);
// Sends the menu's Sans Bordure command and waits until the cover shows the frame asked for.
void ToggleFrame(wintest::OmbrivoProcess& p, bool framed);
