// Shared bits of the in-process link suites: the shared-memory name of this process's open attempts,
// and an open link against a stand-in that serves only this process.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "link/link_open.h"
#include "link_names.h"
#include "standin_driver.h"

inline std::string MappingName(uint32_t counter) { return wintest::LinkName(GetCurrentProcessId(), counter); }
inline bool AtomExists(const std::string& name) { return wintest::LinkAtomExists(name); }
inline bool MappingExists(const std::string& name) { return wintest::LinkMappingExists(name); }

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
