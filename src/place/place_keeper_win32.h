// The window side of keeping the cover's place (place_keeper.h): what starts the watch after
// a show or a size by the keys, and what the cover's window procedure passes on to it.
#pragma once

#include <windows.h>

#include "place/nudge.h"

// The window has just been shown, asked to stand at asked (its outline before the show).
void WatchCoverPlace(HWND window, const RECT& asked);
// Every message of the cover's window procedure, before the procedure handles it. Puts the cover
// back, once, when a window manager has pulled it from where it was shown. True for the message it
// posts itself to do so, which the procedure then answers with 0.
bool KeepCoverPlace(HWND window, UINT message);
// The arrow keys are about to nudge the cover from now (before the move, so its own messages are
// known for it): a watched place, or a put-back waiting to be made, moves with the nudge; a nudge
// that sizes a cover partly off its monitor is watched as a show is.
void KeepNudgedPlace(HWND window, const RECT& now, const CoverNudge& nudge);
