// The names of a process's links as seen from outside: every open attempt of a process names its
// shared memory (and the global atom that carries it) "FsasmLib:IPC:<pid hex>:<counter hex>".
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wintest {

std::string LinkName(DWORD pid, uint32_t counter);
// Whether a name is alive as a global atom, or as a file mapping.
bool LinkAtomExists(const std::string& name);
bool LinkMappingExists(const std::string& name);
// Counters n in 1..upto for which the name of process pid's link n is still a global atom or a
// file mapping.
std::vector<uint32_t> LiveLinkNames(DWORD pid, uint32_t upto);
// Highest counter worth checking for a process that has run for ms milliseconds: one open attempt
// a second at most, with room to spare.
uint32_t LinkNameBound(ULONGLONG ms);
// Deletes the global atoms of process pid's links 1..upto, however often each was added. Global atoms
// outlive their process, and the session gives process ids out again: a process that did not close
// its link (killed, or its exit could not take the link back) leaves names that a later process with
// the same id would find alive as if they were its own. Only for a pid no running link uses. Returns
// how many links had left an atom.
int DeleteLinkAtoms(DWORD pid, uint32_t upto);

}  // namespace wintest
