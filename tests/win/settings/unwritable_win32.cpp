/*
 * Takes write access away from a path and gives it back, judging success by real attempts to open
 * or create files, not by what the attribute and chattr calls report. The constructor tries the
 * read-only attribute on files first and falls back to chattr +i. Release undoes both and also
 * runs from the destructor.
 */
#include "unwritable_win32.h"

#include <windows.h>

#include "unix_side_win32.h"
#include "win_test_support.h"

namespace {

bool FileOpensForWriting(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

bool FolderTakesNewFiles(const std::string& folder) {
  std::string probe = folder + "\\unwritable-probe";
  // CREATE_NEW fails if the name exists, so a probe left behind would make the folder look
  // unwritable; hence the delete below.
  HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  DeleteFileA(probe.c_str());
  return true;
}

bool Writable(const Unwritable& u) { return u.IsFolder ? FolderTakesNewFiles(u.Path) : FileOpensForWriting(u.Path); }

bool RunChattr(const std::string& flag, const std::string& unix_path) {
  return RunUnixProgram("chattr", flag + " \"" + unix_path + "\"");
}

}  // namespace

Unwritable::Unwritable(const std::string& path, bool is_folder) : Path(path), IsFolder(is_folder) {
  if (!IsFolder) {
    SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_READONLY);
    if (!Writable(*this)) {
      Active = true;
      return;
    }
  }
  std::string unix_path = UnixPathOf(Path);
  if (unix_path.empty() || !RunChattr("+i", unix_path)) return;
  // Set before the wait, so Release still runs chattr -i when the change was not seen within 10
  // seconds.
  Immutable = true;
  Active = wintest::WaitUntil([&] { return !Writable(*this); }, 10000);
}

void Unwritable::Release() {
  // After an early Release the destructor calls this again; Immutable is then false and chattr is
  // not rerun.
  if (Immutable) {
    std::string unix_path = UnixPathOf(Path);
    RunChattr("-i", unix_path);
    // An immutable path refuses attribute changes too: wait for the change to take.
    wintest::WaitUntil([&] { return SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL) != 0; }, 10000);
    Immutable = false;
  }
  SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // chattr takes effect asynchronously: a probe made just before it may not have been deletable.
  if (IsFolder) DeleteFileA((Path + "\\unwritable-probe").c_str());
  Active = false;
}

Unwritable::~Unwritable() { Release(); }
