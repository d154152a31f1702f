// The exit path's correction of a borderless window's stored size.
#pragma once

#include <cstdint>

#include "settings/settings.h"

// A borderless window's client spans the framed outline it was created with: turn it back into the
// client size of a framed window by taking off the frame as it was measured when it was taken away
// (16-bit wrap). A framed window (any non-zero Border) keeps its recorded client size.
void CorrectBorderlessSize(SettingsRecord& settings, int32_t frame_width, int32_t frame_height);
