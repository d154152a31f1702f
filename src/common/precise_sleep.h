// Every wait of the program goes through here, so the system timer runs at 1 ms resolution
// for exactly the length of each wait (not for the whole life of the process).
#pragma once

void PreciseSleep(unsigned ms);
