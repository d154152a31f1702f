// What the settings reader and writer need from the file system, and nothing more. The Win32 layer
// (settings_file_win32.cpp) implements it on disk; host tests link an in-memory double instead.
//
// Reading goes in pieces, so a file of any size reads in little memory: the reader keeps only what
// its lookups can still use and stops as soon as nothing more can matter.
//
// A save never writes over the old file in place: the new content goes whole into a new file of its
// own beside it, which then takes the old one's place in one step, so a crash, a kill or a full disk
// leaves either the old file or the new one, never an empty or cut one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Opens the existing file at path for reading. False when there is no such file or it cannot be
// read; a read-only file, or one that another program has open for writing but lets others read,
// opens. One read runs at a time; beginning one ends the previous.
bool BeginSettingsFileRead(const char* path);

// Reads the file's next bytes, at most capacity of them, into buffer and sets got to their count
// (0 at the end of the file; a piece may be shorter than asked before the end). False when the read
// failed or none is under way.
bool ReadSettingsFilePiece(char* buffer, size_t capacity, size_t& got);

// Ends the read.
void EndSettingsFileRead();

// Starts replacing the file at path (created if missing). False when the file is left alone: it is
// read-only, its folder cannot be written, or another program has it open in any way. Then nothing
// has changed. On success, until the replacement ends, others may read the file but not write it.
// One replacement runs at a time; beginning one ends the previous as abort.
bool BeginSettingsFileReplace(const char* path);

// Puts bytes in place of the file's whole content and ends the replacement. False when any step
// failed; the old file then keeps its bytes and nothing of the attempt is left behind.
bool CommitSettingsFileReplace(const std::string& bytes);

// Ends the replacement without changing the file.
void AbortSettingsFileReplace();

// Why the last replacement left the file alone, in the terms a user can act on.
enum class SettingsFileFault : uint8_t {
  None,           // the last replacement succeeded, or none was tried
  ReadOnly,       // the file is marked read-only
  NotAllowed,     // the system refuses to write there (the folder, or the file, is not the user's to write)
  HeldByAnother,  // another program has the file open
  NoSideName,     // every name a new content may take beside the file is taken by something else
  DiskFull,
  Other,
};
struct SettingsFileFailure {
  SettingsFileFault Fault = SettingsFileFault::None;
  uint32_t SystemError = 0;  // the system's error code of the step that failed; 0 when it gave none
};
// Set by BeginSettingsFileReplace and CommitSettingsFileReplace.
SettingsFileFailure LastSettingsFileFailure();

// The file's whole path as the user finds it, path taken from the current folder when relative;
// path itself when that cannot be told.
std::string SettingsFileFullPath(const char* path);

// The names a save may give its new content beside the file at path: "<path>.tmp" first, then
// "<path>.1.tmp" up to "<path>.7.tmp" when something it must not touch sits at the earlier ones.
inline constexpr int kSettingsTempNames = 8;
inline std::string SettingsTempPath(const std::string& path, int n) {
  return n == 0 ? path + ".tmp" : path + "." + std::to_string(n) + ".tmp";
}
