// 6. What the calls that the figures above are made of cost here, timed in this process: a
// wineserver round trip, a fade step's calls, PreciseSleep, and a main-loop pass's calls.
#pragma once

void BenchCallCosts();
