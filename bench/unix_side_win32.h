// Figures only the Linux side has, read through Wine's Z: drive: which Unix processes belong to
// this Wine session (WINEPREFIX in their environment: the wineserver, the X server, every
// program), and their processor time to the nanosecond from /proc/<pid>/task/*/schedstat.
// On Windows there is no /proc and every answer is empty.
#pragma once

#include <string>
#include <vector>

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
