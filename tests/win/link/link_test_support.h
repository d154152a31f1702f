// Shared bits of the in-process link suites: the shared-memory name of an open attempt, and an
// open link against a stand-in that serves only this process.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "link/link_open.h"
#include "standin_driver.h"

inline std::string MappingName(uint32_t counter) {
  char name[260];
  wsprintfA(name, "FsasmLib:IPC:%X:%X", static_cast<unsigned>(GetCurrentProcessId()), static_cast<unsigned>(counter));
  return name;
}

inline bool AtomExists(const std::string& name) { return GlobalFindAtomA(name.c_str()) != 0; }

inline bool MappingExists(const std::string& name) {
  HANDLE h = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
  if (h) CloseHandle(h);
  return h != nullptr;
}

class OpenLink : public ::testing::Test {
 protected:
  // Extra stand-in options for one fixture; the link is opened before the test body runs.
  virtual std::string StandinOptions() { return ""; }
  void SetUp() override {
    ASSERT_TRUE(standin_.Start(standin::ServeOnlyMe() + " " + StandinOptions()));
    ASSERT_TRUE(LinkOpen(0, &result_)) << result_;
    standin_.Send("log clear");
  }
  void TearDown() override { LinkClose(); }

  standin::Standin standin_;
  LinkResult result_ = LinkResult(-1);
};
