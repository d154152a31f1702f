// OmbrivoStandin.exe: a small FSUIPC server for trying Ombrivo without a simulator, and for tests.
//   OmbrivoStandin.exe [--class UIPCMAIN|FS98MAIN] [--log FILE] [--pos X Y] [--<command> [args...]]...
//   OmbrivoStandin.exe [--to-pid PID] --send <command> [args...]
// Every control command can be given at start as an option: `--power-offset 0x66C0` runs
// "power-offset 0x66C0" before the window opens. See docs/standin.md.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "standin/standin_channel_win32.h"
#include "standin/standin_commands.h"
#include "standin/standin_help.h"
#include "standin/standin_server.h"
#include "standin/standin_window_win32.h"

namespace {

// Writes text to the standard stream given, attaching to the parent's console when a GUI program has none.
void Print(DWORD which, const std::string& text) {
  HANDLE out = GetStdHandle(which);
  // A redirected or piped stream has a valid handle and is used directly. Without one, the text
  // goes to the parent's console, or is dropped when the parent has none.
  if (!out || out == INVALID_HANDLE_VALUE) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    out = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
  }
  DWORD put = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
}

int SendMode(DWORD pid, const std::string& command) {
  HWND standin = FindStandinWindow(pid);
  if (!standin) {
    Print(STD_ERROR_HANDLE, "OmbrivoStandin: no stand-in is running\n");
    return 1;
  }
  std::string reply;
  if (!SendStandinCommand(standin, command, &reply)) {
    Print(STD_ERROR_HANDLE, "OmbrivoStandin: the stand-in did not answer\n");
    return 3;
  }
  if (reply.empty() || reply.back() != '\n') reply += '\n';
  Print(STD_OUTPUT_HANDLE, reply);
  return reply.compare(0, 6, "error:") == 0 ? 2 : 0;
}

int Usage(const std::string& problem) {
  Print(STD_ERROR_HANDLE, "OmbrivoStandin: " + problem + "\n" + kStandinUsage);
  return 2;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::string> args(__argv + 1, __argv + __argc);
  ResetStandinServer();
  StandinWindowOptions options;
  std::vector<std::vector<std::string>> commands;
  DWORD to_pid = 0;

  for (size_t i = 0; i < args.size();) {
    const std::string& option = args[i];
    if (option.size() < 3 || option.compare(0, 2, "--") != 0) return Usage("unexpected argument '" + option + "'");
    // The option's arguments run up to the next option.
    size_t end = i + 1;
    while (end < args.size() && args[end].compare(0, 2, "--") != 0) ++end;
    std::vector<std::string> values(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                    args.begin() + static_cast<std::ptrdiff_t>(end));
    const std::string name = option.substr(2);
    unsigned long long number = 0;
    if (name == "send") {
      std::string command;
      for (size_t k = i + 1; k < args.size(); ++k) command += (command.empty() ? "" : " ") + args[k];
      return SendMode(to_pid, command);
    } else if (name == "to-pid") {
      if (values.size() != 1 || !ParseStandinNumber(values[0], &number)) return Usage("--to-pid takes a process id");
      to_pid = static_cast<DWORD>(number);
    } else if (name == "class") {
      if (values.size() != 1) return Usage("--class takes a window class name");
      options.ClassName = values[0];
    } else if (name == "log") {
      if (values.size() != 1) return Usage("--log takes a file name");
      options.LogPath = values[0];
    } else if (name == "pos") {
      if (values.size() != 2) return Usage("--pos takes X and Y");
      options.X = std::atoi(values[0].c_str());
      options.Y = std::atoi(values[1].c_str());
      options.HasPosition = true;
    } else if (name == "help") {
      Print(STD_OUTPUT_HANDLE, std::string(kStandinAbout) + kStandinUsage + kStandinHelp);
      return 0;
    } else {
      std::vector<std::string> words{name};
      words.insert(words.end(), values.begin(), values.end());
      commands.push_back(words);
    }
    i = end;
  }

  for (const std::vector<std::string>& words : commands) {
    const std::string reply = RunStandinCommand(words);
    if (reply.compare(0, 6, "error:") == 0) return Usage("--" + words[0] + ": " + reply);
  }

  if (!OpenStandinWindow(options)) return Usage("cannot open the window (class taken, or log file not writable)");
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
