// What a user who quits is told when the settings file could not be written: the file's path, the
// reason, and a choice to try again (after closing the program that holds the file, say) or to quit
// without saving. Without it the place, size and frame given in this run would be lost unseen, found
// out only at the next start. A session's end is never held up by it: that save stays silent.
// Portable: the texts (Windows-1252, French as the window's other texts); the window layer
// (save_failure_win32.cpp) shows them.
#pragma once

#include <string>

#include "ombrivo_version.h"
#include "settings/settings_file.h"

inline constexpr char kSaveFailureCaption[] = "Ombrivo " OMBRIVO_VERSION_TEXT;

// The message for the file at path (its whole path) and why it was not written.
std::string SaveFailureText(const std::string& path, const SettingsFileFailure& failure);

// Shows text above the cover and waits for the user: true when they ask to try the save again.
bool AskToSaveAgain(const std::string& text);
