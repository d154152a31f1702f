// The stand-in's control commands: one line of text in, one line (or the log) out. The same
// commands come from the control channel, from `--send`, and as `--name value` options at start.
#pragma once

#include <string>
#include <vector>

// Splits a command line on blanks.
std::vector<std::string> SplitCommand(const std::string& line);

// Runs one command on StandinServer. Returns the reply text: "ok", a value, the log, or a text
// starting with "error:". Commands that need the window (vanish, gauge) are not handled here:
// they give "error: unknown command".
std::string RunStandinCommand(const std::vector<std::string>& words);

// Parses "123", "0x7B" or "$7B"; false when the text is not a whole number that fits 64 bits.
bool ParseStandinNumber(const std::string& text, unsigned long long* value);
