// Reaching the Linux side from a program that runs under Wine, for the suites and the bench: the
// Linux name of a Windows path; running a Linux program (chattr, ln, rm) for what Windows calls cannot
// do there; and figures only the Linux side has, read through Wine's Z: drive: which Unix processes
// belong to this Wine session (WINEPREFIX in their environment: the wineserver, the X server, every
// program), and their processor time to the nanosecond from /proc/<pid>/task/*/schedstat. On Windows
// there is no Linux side: paths come back empty, programs do not start, and every figure is empty.
#pragma once

#include <string>
#include <vector>

// The Linux path of a Windows path; empty when not running under Wine.
std::string UnixPathOf(const std::string& path);

// Starts the Linux program name (from /usr/bin, else /bin) with the command-line tail args and waits
// for it a while. Wine gives no exit code back, so the caller checks the effect. False when it
// could not be started.
bool RunUnixProgram(const std::string& name, const std::string& args);

// Makes link a symbolic link to target (a path relative to the link's folder, or absolute); false
// when there is no Linux side. The link appears asynchronously: the caller waits for its effect.
bool MakeUnixLink(const std::string& link, const std::string& target);

// Unix pids of this session's processes whose command line contains what.
std::vector<unsigned> SessionUnixPids(const std::string& what);
// Processor time of a Unix process, all its threads, in nanoseconds; -1 when it cannot be read.
long long UnixCpuNs(unsigned pid);
// Processor time of every session process whose command line contains what; -1 when there is none.
long long SessionCpuNs(const std::string& what);
// Copies of one program have the same command line: each is told apart by the Unix process that
// appears when it starts. The session process whose command line contains what and whose pid is not
// in before, waited for up to budget_ms; 0 when none appeared or more than one did.
unsigned NewSessionUnixPid(const std::vector<unsigned>& before, const std::string& what, unsigned budget_ms = 5000);
