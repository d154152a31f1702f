#include "standin/standin_channel_win32.h"

namespace {

struct FindState {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindProc(HWND hwnd, LPARAM lparam) {
  FindState* state = reinterpret_cast<FindState*>(lparam);
  if (!GetPropA(hwnd, kStandinProperty)) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  // A pid of 0 accepts the first window that has the property; returning TRUE moves the
  // enumeration on, FALSE ends it.
  if (state->pid != 0 && pid != state->pid) return TRUE;
  state->found = hwnd;
  return FALSE;
}

// Points at the waiting call's local string, and is null outside that wait.
std::string* PendingReply = nullptr;
bool ReplyArrived = false;

LRESULT CALLBACK ReplyWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_COPYDATA) {
    const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (data->dwData != kStandinReplyTag) return FALSE;
    if (PendingReply) PendingReply->assign(static_cast<const char*>(data->lpData), data->cbData);
    ReplyArrived = true;
    return TRUE;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

HWND ReplyWindow() {
  // Made once, on the first caller's thread, and only that thread can receive its messages. If
  // creation fails it stays null, so the next call tries again.
  static HWND window = nullptr;
  if (window) return window;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ReplyWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "OmbrivoStandinReply";
  RegisterClassA(&wc);
  window = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  return window;
}

}  // namespace

std::string StandinThawEventName(DWORD standin_pid) { return "OmbrivoStandinThaw:" + std::to_string(standin_pid); }

HWND FindStandinWindow(DWORD pid) {
  FindState state{pid, nullptr};
  EnumWindows(FindProc, reinterpret_cast<LPARAM>(&state));
  return state.found;
}

bool SendStandinCommand(HWND standin, const std::string& command, std::string* reply, DWORD timeout_ms) {
  HWND own = ReplyWindow();
  if (!own || !standin) return false;
  std::string text;
  PendingReply = &text;
  ReplyArrived = false;
  COPYDATASTRUCT data = {};
  data.dwData = kStandinCommandTag;
  data.cbData = static_cast<DWORD>(command.size());
  data.lpData = const_cast<char*>(command.data());
  DWORD_PTR handled = 0;
  // Not SMTO_BLOCK: the answer comes back as a message sent to us while we wait.
  const LRESULT sent = SendMessageTimeoutA(standin, WM_COPYDATA, reinterpret_cast<WPARAM>(own),
                                           reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, timeout_ms, &handled);
  // An answer that comes after the timeout must not be written into text, which is gone by then.
  PendingReply = nullptr;
  if (!sent || !handled || !ReplyArrived) return false;
  if (reply) *reply = text;
  return true;
}

void AnswerStandinCommand(HWND sender, const std::string& reply) {
  if (!sender) return;
  COPYDATASTRUCT data = {};
  data.dwData = kStandinReplyTag;
  data.cbData = static_cast<DWORD>(reply.size());
  data.lpData = const_cast<char*>(reply.data());
  DWORD_PTR ignored = 0;
  // The limit of 5000 ms keeps a sender that has stopped responding from holding this thread for
  // good.
  SendMessageTimeoutA(sender, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 5000, &ignored);
}
