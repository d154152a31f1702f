// Test helper: another program holding a file open. Opens <path> with the access ("r", "w", "rw")
// and share mode (letters r, w, d; "-" for none) given, signals the named event, then waits to be
// killed. Exits 2 if the file cannot be opened.
//   settings_file_holder.exe <event> <access> <share> <path>
#include <windows.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 5) return 1;
  DWORD access = 0;
  if (std::strchr(argv[2], 'r')) access |= GENERIC_READ;
  if (std::strchr(argv[2], 'w')) access |= GENERIC_WRITE;
  DWORD share = 0;
  if (std::strchr(argv[3], 'r')) share |= FILE_SHARE_READ;
  if (std::strchr(argv[3], 'w')) share |= FILE_SHARE_WRITE;
  if (std::strchr(argv[3], 'd')) share |= FILE_SHARE_DELETE;
  HANDLE file = CreateFileA(argv[4], access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1]);
  if (!ready) return 3;
  SetEvent(ready);
  Sleep(INFINITE);
  return 0;
}
