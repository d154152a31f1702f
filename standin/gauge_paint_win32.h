// The stand-in's gauge: a round bus voltmeter with a bus lamp, the instrument the cover is laid on.
#pragma once

#include <windows.h>

// Draws the gauge filling rect: the needle at volts (0..35), the lamp lit at brightness 0..255 (0: off).
void DrawVoltGauge(HDC dc, const RECT& rect, double volts, int lamp);
