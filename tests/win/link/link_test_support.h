// Shared bits of the in-process link suites: the shared-memory name of this process's open attempts,
// and an open link against a stand-in that serves only this process.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "link/fsuipc_link.h"
#include "link/link_open.h"
#include "link_names.h"
#include "standin_driver.h"

inline std::string MappingName(uint32_t counter) { return wintest::LinkName(GetCurrentProcessId(), counter); }
inline bool AtomExists(const std::string& name) { return wintest::LinkAtomExists(name); }
inline bool MappingExists(const std::string& name) { return wintest::LinkMappingExists(name); }

// Global atoms outlive the process that added them, and Wine gives an ended process's id to a new
// process once it has enough ids free (late in a whole suite). A test process that ends with its link
// still open (the workers never stop) leaves atoms under its id, which a later process given that id
// would find as its own: the link tests delete those of their id when they begin, and the workers
// tests, whose link stays open, when they end too.
inline void DeleteLinkAtomsOfThisId() { wintest::DeleteLinkAtoms(GetCurrentProcessId(), OpenCounter + 64); }

class OpenLink : public ::testing::Test {
 protected:
  // Extra stand-in options for one fixture; the link is opened before the test body runs.
  virtual std::string StandinOptions() { return ""; }
  void SetUp() override {
    DeleteLinkAtomsOfThisId();
    ASSERT_TRUE(standin_.Start(standin::ServeOnlyMe() + " " + StandinOptions()));
    ASSERT_TRUE(LinkOpen(0, &result_)) << result_;
    standin_.Send("log clear");
  }
  void TearDown() override { LinkClose(); }

  standin::Standin standin_;
  LinkResult result_ = LinkResult(-1);
};
