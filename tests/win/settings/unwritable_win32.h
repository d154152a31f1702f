// Makes a file or a folder unwritable for the length of a test. On Windows the read-only attribute
// does it for a file; under Wine running as root it does not (root ignores Unix permissions), so
// there the Linux immutable attribute is set through chattr, which binds root too.
#pragma once

#include <string>

struct Unwritable {
  std::string Path;
  bool IsFolder = false;
  bool Immutable = false;  // chattr +i was set and must be cleared
  bool Active = false;     // the path is now unwritable

  Unwritable(const std::string& path, bool is_folder);
  ~Unwritable();
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;
  // Makes the path writable again before the destructor would.
  void Release();
};
