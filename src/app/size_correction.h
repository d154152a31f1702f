// The exit path's correction of a borderless window's stored size.
#pragma once

// A borderless window's client spans the framed outline it was created with: turn it back into
// the client size of a framed window (fixed 8 by 34, 16-bit wrap). Framed windows keep theirs.
void CorrectBorderlessSize();
