// Reaching the Linux side from a test that runs under Wine: the Linux name of a Windows path, and
// running a Linux program (chattr, ln) for what Windows calls cannot do there.
#pragma once

#include <string>

// The Linux path of a Windows path; empty when not running under Wine.
std::string UnixPathOf(const std::string& path);

// Starts the Linux program name (from /usr/bin, else /bin) with the command-line tail args and waits
// for it a while. Wine gives no exit code back, so the caller checks the effect. False when it
// could not be started.
bool RunUnixProgram(const std::string& name, const std::string& args);

// Makes link a symbolic link to target (a path relative to the link's folder, or absolute); false
// when there is no Linux side. The link appears asynchronously: the caller waits for its effect.
bool MakeUnixLink(const std::string& link, const std::string& target);
