// What the settings reader and writer need from the file system, and nothing more. The Win32 layer
// (settings_file_win32.cpp) implements it on disk; host tests link an in-memory double instead.
//
// A save never writes over the old file in place: the new content goes whole into a side file
// that then takes the old one's place in one step, so a crash, a kill or a full disk leaves
// either the old file or the new one, never an empty or cut one.
#pragma once

#include <string>

// Reads the whole existing file at path. False when there is no such file or it cannot be read;
// a read-only file, or one that another program has open for writing but lets others read, reads.
bool ReadSettingsFile(const char* path, std::string& bytes);

// Starts replacing the file at path (created if missing). False when the file could not be
// written: it is read-only, its folder is, or another program has it open without letting others
// write. Then nothing has changed. On success, until the replacement ends, others may read the
// file but not write it. One replacement runs at a time; beginning one ends the previous as abort.
bool BeginSettingsFileReplace(const char* path);

// Puts bytes in place of the file's whole content and ends the replacement. False when any step
// failed; the old file then keeps its bytes and nothing of the attempt is left behind.
bool CommitSettingsFileReplace(const std::string& bytes);

// Ends the replacement without changing the file.
void AbortSettingsFileReplace();
