// Environment blocks for the programs the suites and the bench start.
#pragma once

#include <string>
#include <vector>

namespace wintest {

// This process's environment with each NAME=value of variables in place of its NAME (names compared
// without regard to case, as Windows does); a NAME= with nothing after it takes NAME away. As
// CreateProcessA takes it: NAME=value strings, each ended by a NUL, and one more NUL.
std::vector<char> EnvironmentWith(const std::vector<std::string>& variables);

}  // namespace wintest
