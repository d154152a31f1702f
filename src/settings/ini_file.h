// The reader and writer of the settings file: one file in use at a time, read on opening, written
// whole on closing. Failures never surface beyond the results below; reads fall back to the
// defaults they are given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads the existing file at path, keeping of the first section of group (the only one any lookup
// reads) the first entry of each of keys (the only ones lookups will ask for), each value cut after
// kIniValueLimit bytes (ini_section_reader.h), and nothing else, so a file of any size opens in
// little memory; false if there is none or it cannot be read. Selecting that group then finds the
// section; selecting any other finds nothing. A key not in keys reads as absent.
bool IniOpen(std::string_view path, std::string_view group, const std::vector<std::string_view>& keys);
// Starts a new content for the file at path; false (and every write is then ignored, the file
// left as it was) if it cannot be written.
bool IniCreate(std::string_view path);
// Makes the first group of that name (ASCII case ignored) current; false if the file has none,
// and then the first write adds it.
bool IniSelectGroup(std::string_view name);
int32_t IniReadInteger(std::string_view key, int32_t default_value);
std::string IniReadString(std::string_view key, std::string_view default_value);
void IniWriteInteger(std::string_view key, int32_t value);
void IniWriteString(std::string_view key, std::string_view value);
// Ends the use of the file; after IniCreate this is when the new content is written. False when a
// content was to be written and was not (LastSettingsFileFailure says why); true otherwise.
bool IniClose();
