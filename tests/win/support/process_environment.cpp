/*
 * Builds the block by copying this process's strings, leaving out overridden names, then appending
 * the overrides that carry a value.
 */
#include "process_environment.h"

#include <windows.h>

#include <cstring>

namespace wintest {

namespace {
// The search for '=' starts at index 1, so a name that begins with '=' stays whole: "=C:=C:\dir"
// gives "=C:".
std::string NameOf(const std::string& variable) { return variable.substr(0, variable.find('=', 1)); }
}  // namespace

std::vector<char> EnvironmentWith(const std::vector<std::string>& variables) {
  std::vector<std::string> all;
  char* strings = GetEnvironmentStringsA();
  for (const char* p = strings; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) {
    const std::string variable = p;
    bool replaced = false;
    for (const std::string& v : variables) replaced |= lstrcmpiA(NameOf(v).c_str(), NameOf(variable).c_str()) == 0;
    if (!replaced) all.push_back(variable);
  }
  if (strings != nullptr) FreeEnvironmentStringsA(strings);
  // "PATH=" has 5 characters, not more than 4 + 1, so it is left out after having displaced the
  // inherited entry.
  for (const std::string& v : variables)
    if (v.size() > NameOf(v).size() + 1) all.push_back(v);
  std::vector<char> block;
  for (const std::string& v : all) block.insert(block.end(), v.c_str(), v.c_str() + v.size() + 1);
  block.push_back('\0');
  return block;
}

}  // namespace wintest
