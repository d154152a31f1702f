// 4. Fades: Ombrivo started with each pair of step times, its alpha sampled from outside through
// a fade on and a fade off, against (d + 1) x step; then what ten fades cost the X server, the window
// manager and the compositor, against as long at rest.
#pragma once

#include <windows.h>

#include "standin_driver.h"

// Runs against server (one Ombrivo at a time); returns the largest peak working set of those copies.
SIZE_T BenchFades(standin::Standin& server);
