#include "standin/standin_window_win32.h"

#include <commctrl.h>

#include <cstdio>

#include "standin/client_areas_win32.h"
#include "standin/gauge_paint_win32.h"
#include "standin/standin_channel_win32.h"
#include "standin/standin_commands.h"
#include "standin/standin_server.h"

namespace {

enum : int { kAvionicsBox = 101, kPowerBox = 102, kDimmerSlider = 103, kInfoText = 104, kHelpText = 105 };
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT_PTR kStaleAreaTimer = 2;
constexpr UINT kRefreshMs = 250;
// The gauge ends at x 560 and the help text at y 362, so a layout change has to keep both inside
// this size.
constexpr int kClientWidth = 580, kClientHeight = 372;
// The gauge keeps its place: scripts and tests lay covers on it through `gauge` and `cover-ini`.
const RECT kGaugeRect = {300, 20, 560, 280};

// What the window is and how to use it, for someone who opened it without reading anything first.
constexpr const char* kHelp =
    "Stand-in for FSUIPC: Ombrivo connects to it as to a simulator.\r\n"
    "Start Ombrivo.exe, drag its black window over the voltmeter, right-click it and choose "
    "Sans Bordure; tick Avionics and Power to power the gauge.\r\n"
    "To place it exactly: OmbrivoStandin.exe --send cover-ini > Ombrivo.ini, then start Ombrivo.exe "
    "in that folder.";
constexpr double kBusVolts = 28.0;

struct WindowState {
  HWND Window = nullptr;
  HWND AvionicsBox = nullptr, PowerBox = nullptr, DimmerSlider = nullptr, InfoText = nullptr;
  UINT IpcMessage = 0;
  HANDLE LogFile = INVALID_HANDLE_VALUE;
  std::string ClassName;
  // Value of StandinServer.Exchanges when the rate was last worked out; the difference since then
  // is the rate shown.
  uint64_t ExchangesAtLastSecond = 0;
  uint64_t ExchangesPerSecond = 0;
  int Ticks = 0;
  bool DrawnPowered = false;
  // No lamp level is negative, so -1 makes the first Refresh ask for a gauge repaint.
  int DrawnLamp = -1;
  std::string ShownInfo;
  bool InCommand = false;  // a command is being handled and answered
};

WindowState State;

// Any non-zero byte counts as on, and both switches are needed.
bool Powered() {
  return ReadOffsetNumber(kAvionicsOffset, 1) != 0 && ReadOffsetNumber(StandinServer.PowerOffset, 1) != 0;
}

// Without power the lamp is dark whatever the dimmer says; with power and no dimmer it is at its
// full 255.
int LampLevel() {
  if (!Powered()) return 0;
  return StandinServer.DimmerOffset ? static_cast<int>(ReadOffsetNumber(StandinServer.DimmerOffset, 1)) : 255;
}

// The file is opened for appending, so each write lands at its end without a seek.
void AppendLogFile(const std::string& line) {
  if (State.LogFile == INVALID_HANDLE_VALUE) return;
  std::string text = line + "\r\n";
  DWORD put = 0;
  WriteFile(State.LogFile, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
}

// Brings the controls, the text and the gauge in line with the offsets (commands change them too).
void Refresh() {
  const bool avionics = ReadOffsetNumber(kAvionicsOffset, 1) != 0;
  const bool power = ReadOffsetNumber(StandinServer.PowerOffset, 1) != 0;
  // Setting the check by message sends no click notice back, so Refresh cannot set off another
  // write through WM_COMMAND. The comparison avoids needless redraws.
  if ((SendMessageA(State.AvionicsBox, BM_GETCHECK, 0, 0) == BST_CHECKED) != avionics)
    SendMessageA(State.AvionicsBox, BM_SETCHECK, avionics ? BST_CHECKED : BST_UNCHECKED, 0);
  if ((SendMessageA(State.PowerBox, BM_GETCHECK, 0, 0) == BST_CHECKED) != power)
    SendMessageA(State.PowerBox, BM_SETCHECK, power ? BST_CHECKED : BST_UNCHECKED, 0);
  const bool has_dimmer = StandinServer.DimmerOffset != 0;
  EnableWindow(State.DimmerSlider, has_dimmer);
  // With no dimmer the disabled slider rests at 255, matching the full lamp that LampLevel gives.
  const LRESULT dimmer = has_dimmer ? static_cast<LRESULT>(ReadOffsetNumber(StandinServer.DimmerOffset, 1)) : 255;
  if (SendMessageA(State.DimmerSlider, TBM_GETPOS, 0, 0) != dimmer)
    SendMessageA(State.DimmerSlider, TBM_SETPOS, TRUE, dimmer);

  char dimmer_text[32] = "none";
  if (has_dimmer) std::snprintf(dimmer_text, sizeof dimmer_text, "0x%X", static_cast<unsigned>(StandinServer.DimmerOffset));
  char info[512];
  // A long list of batch offsets is cut to fit the buffer. ShownInfo holds the same cut text, so
  // the comparison below still works.
  std::snprintf(info, sizeof info,
                "Server class: %s\r\nPower offset: 0x%X\r\nDimmer offset: %s\r\n"
                "Server version: 0x%08X\r\nSimulator: 0x%04X / %u\r\nExchanges per second: %llu\r\n"
                "Last batch: %s",
                State.ClassName.c_str(), static_cast<unsigned>(StandinServer.PowerOffset), dimmer_text,
                static_cast<unsigned>(StandinServer.ServerVersion), static_cast<unsigned>(StandinServer.SimulatorTag),
                static_cast<unsigned>(StandinServer.SimulatorVersion),
                static_cast<unsigned long long>(State.ExchangesPerSecond),
                StandinServer.LastBatchOffsets.empty() ? "none" : StandinServer.LastBatchOffsets.c_str());
  // Setting the text makes the control redraw, so it is left alone while nothing in it changes.
  if (State.ShownInfo != info) {
    State.ShownInfo = info;
    SetWindowTextA(State.InfoText, info);
  }
  // The background need not be erased, because Paint covers the whole rectangle. The Drawn fields
  // change in Paint, not here, so the request is repeated until the gauge has been painted.
  if (Powered() != State.DrawnPowered || LampLevel() != State.DrawnLamp) InvalidateRect(State.Window, &kGaugeRect, FALSE);
}

// Draws the gauge into a bitmap and copies it to the window in one step, so no half-drawn gauge
// shows.
void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const int w = kGaugeRect.right - kGaugeRect.left, h = kGaugeRect.bottom - kGaugeRect.top;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Recorded before drawing and then used for it, so that Refresh later compares with what is
  // really on the screen.
  State.DrawnPowered = Powered();
  State.DrawnLamp = LampLevel();
  DrawVoltGauge(memory, RECT{0, 0, w, h}, State.DrawnPowered ? kBusVolts : 0.0, State.DrawnLamp);
  BitBlt(dc, kGaugeRect.left, kGaugeRect.top, w, h, memory, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted properly while it is selected into a device context, so the old one
  // goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(hwnd, &ps);
}

// One message of the link protocol: find the client's area from the atom's name and serve it.
LRESULT ServeClient(WPARAM wparam) {
  // The delay comes before the sender is known, so it holds up clients that OnlyPid refuses too.
  if (StandinServer.HangMs) Sleep(StandinServer.HangMs);
  if (StandinServer.Frozen && !State.InCommand) {
    // Cleared before the wait, so one freeze command stops one message.
    StandinServer.Frozen = false;
    // Not a message wait: nothing sent to this thread is handled until the thaw.
    HANDLE thaw = OpenEventA(SYNCHRONIZE, FALSE, StandinThawEventName(GetCurrentProcessId()).c_str());
    // If the event cannot be opened, the wait is on this process itself, which is not signalled
    // while it runs, so the freeze lasts the full kFreezeMs.
    WaitForSingleObject(thaw ? thaw : GetCurrentProcess(), kFreezeMs);
    if (thaw) CloseHandle(thaw);
  }
  char name[256];
  if (!GlobalGetAtomNameA(static_cast<ATOM>(wparam), name, sizeof name)) return 0;
  const uint32_t pid = ClientPidFromName(name);
  // ServeBatch would refuse this client as well; refusing here means that its area is not looked
  // up at all.
  if (StandinServer.OnlyPid && pid != StandinServer.OnlyPid) return 0;
  uint8_t* area = ClientAreaFor(name);
  if (!area) return 0;
  std::string line;
  const LRESULT reply = ServeBatch(area, kClientAreaSize, pid, &line);
  // An empty line means that the batch was refused without being logged.
  if (!line.empty()) AppendLogFile(line);
  return reply;
}

// An Ombrivo.ini that lays a borderless cover exactly on the gauge: Ombrivo opens the window framed
// around the stored client size and keeps that outline when it drops the frame.
std::string CoverSettings() {
  POINT corner{kGaugeRect.left, kGaugeRect.top};
  ClientToScreen(State.Window, &corner);
  // Adjusting an empty rectangle leaves just the frame's thickness. If the frame adds 16 by 39,
  // the 260 by 260 gauge is stored as 244 by 221, and the framed outline is then exactly the
  // gauge's size.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  const int width = (kGaugeRect.right - kGaugeRect.left) - (frame.right - frame.left);
  const int height = (kGaugeRect.bottom - kGaugeRect.top) - (frame.bottom - frame.top);
  char text[512];
  std::snprintf(text, sizeof text,
                "[system]\r\nPosWindowX = %ld\r\nPosWindowY = %ld\r\nTailleWindowX = %d\r\nTailleWindowY = %d\r\n"
                "Offset = $%X\r\nTimerOn = 3\r\nTimerOff = 1\r\nBorder = 0\r\nOffsetDimmer = $%X\r\n",
                static_cast<long>(corner.x), static_cast<long>(corner.y), width, height,
                static_cast<unsigned>(StandinServer.PowerOffset), static_cast<unsigned>(StandinServer.DimmerOffset));
  return text;
}

// Takes the commands that need the window's handle or place and hands the rest to
// RunStandinCommand. With extra words these three are passed on as well, and come back as unknown
// commands.
std::string HandleCommand(const std::string& line) {
  const std::vector<std::string> words = SplitCommand(line);
  if (words.size() == 1 && words[0] == "vanish") {
    // Posted, not sent, so that "ok" is returned for the reply before the close is handled.
    PostMessageA(State.Window, WM_CLOSE, 0, 0);
    return "ok";
  }
  if (words.size() == 1 && words[0] == "gauge") {
    POINT corner{kGaugeRect.left, kGaugeRect.top};
    ClientToScreen(State.Window, &corner);
    char text[64];
    std::snprintf(text, sizeof text, "%ld %ld %ld %ld", static_cast<long>(corner.x), static_cast<long>(corner.y),
                  static_cast<long>(kGaugeRect.right - kGaugeRect.left),
                  static_cast<long>(kGaugeRect.bottom - kGaugeRect.top));
    return text;
  }
  if (words.size() == 1 && words[0] == "cover-ini") return CoverSettings();
  return RunStandinCommand(words);
}

// For a child window the menu parameter carries the control's id, which WM_COMMAND later reports.
HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
  HWND child = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  return child;
}

void CreateControls(HWND hwnd) {
  State.AvionicsBox = Child(hwnd, "BUTTON", "Avionics", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 16, 200, 22, kAvionicsBox);
  State.PowerBox = Child(hwnd, "BUTTON", "Power", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 44, 200, 22, kPowerBox);
  Child(hwnd, "STATIC", "Dimmer", 0, 16, 82, 50, 20, -1);
  State.DimmerSlider =
      Child(hwnd, TRACKBAR_CLASSA, "", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 70, 76, 210, 30, kDimmerSlider);
  // The range matches the single byte that the slider writes.
  SendMessageA(State.DimmerSlider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
  State.InfoText = Child(hwnd, "STATIC", "", SS_LEFT, 16, 120, 270, 160, kInfoText);
  Child(hwnd, "STATIC", kHelp, SS_LEFT | SS_NOPREFIX, 16, 296, 548, 66, kHelpText);
}

LRESULT CALLBACK StandinWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The number is assigned at run time, so it cannot be a case label. If registration failed it is
  // 0, which is also the number of WM_NULL, hence the first test.
  if (State.IpcMessage && msg == State.IpcMessage) return ServeClient(wparam);
  switch (msg) {
    case WM_CREATE:
      // WM_CREATE arrives while CreateWindowExA is still running, so the handle is stored here and
      // not from its result.
      State.Window = hwnd;
      CreateControls(hwnd);
      SetTimer(hwnd, kRefreshTimer, kRefreshMs, nullptr);
      SetTimer(hwnd, kStaleAreaTimer, kStaleAreaCheckMs, nullptr);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED && (LOWORD(wparam) == kAvionicsBox || LOWORD(wparam) == kPowerBox)) {
        // An automatic check box has already changed its mark when the click is reported, so this
        // reads the new state.
        const bool on = SendMessageA(reinterpret_cast<HWND>(lparam), BM_GETCHECK, 0, 0) == BST_CHECKED;
        WriteOffsetNumber(LOWORD(wparam) == kAvionicsBox ? kAvionicsOffset : StandinServer.PowerOffset, 1, on ? 1 : 0);
        Refresh();
        return 0;
      }
      break;
    case WM_HSCROLL:
      // Without a dimmer the offset is 0, and writing the position would change byte 0 of the
      // memory.
      if (reinterpret_cast<HWND>(lparam) == State.DimmerSlider && StandinServer.DimmerOffset) {
        WriteOffsetNumber(StandinServer.DimmerOffset, 1,
                          static_cast<uint64_t>(SendMessageA(State.DimmerSlider, TBM_GETPOS, 0, 0)));
        Refresh();
        return 0;
      }
      break;
    case WM_TIMER:
      if (wparam == kStaleAreaTimer) {
        ReleaseStaleClientAreas();
        return 0;
      }
      if (wparam == kRefreshTimer) {
        // At 250 ms a tick, the fourth tick completes a second: 4 * 250 = 1000. Timer messages can
        // come late, so the rate is approximate.
        if (++State.Ticks * kRefreshMs >= 1000) {
          State.Ticks = 0;
          State.ExchangesPerSecond = StandinServer.Exchanges - State.ExchangesAtLastSecond;
          State.ExchangesAtLastSecond = StandinServer.Exchanges;
        }
        Refresh();
        return 0;
      }
      break;
    case WM_COPYDATA: {
      const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      // The tag tells a command from other WM_COPYDATA traffic, which is answered FALSE and left
      // unread.
      if (!data || data->dwData != kStandinCommandTag) return FALSE;
      // The data belongs to the sender and is valid only during this message, so it is copied, by
      // its length and without relying on a terminator.
      const std::string command(static_cast<const char*>(data->lpData), data->cbData);
      // While the answer is sent, link messages sent to us are handled: none may freeze before the
      // command has returned, or the command's sender waits on our freeze.
      State.InCommand = true;
      AnswerStandinCommand(reinterpret_cast<HWND>(wparam), HandleCommand(command));
      State.InCommand = false;
      // Shows the command's effect at once instead of at the next timer tick.
      Refresh();
      return TRUE;
    }
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    // Gives back what the window holds: timers, client areas, the marker property and the log
    // file. Resetting LogFile turns any later AppendLogFile into a no-op, and the quit message
    // ends the caller's loop.
    case WM_DESTROY:
      KillTimer(hwnd, kRefreshTimer);
      KillTimer(hwnd, kStaleAreaTimer);
      ReleaseAllClientAreas();
      RemovePropA(hwnd, kStandinProperty);
      if (State.LogFile != INVALID_HANDLE_VALUE) CloseHandle(State.LogFile);
      State.LogFile = INVALID_HANDLE_VALUE;
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace

HWND OpenStandinWindow(const StandinWindowOptions& options) {
  // The slider's window class comes from the common controls library and must be registered before
  // CreateControls uses it.
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  State.ClassName = options.ClassName;
  // The system gives the same number to each program that registers this name, which is how a
  // client's message is recognised here.
  State.IpcMessage = RegisterWindowMessageA("FsasmLib:IPC");
  if (!options.LogPath.empty()) {
    State.LogFile = CreateFileA(options.LogPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (State.LogFile == INVALID_HANDLE_VALUE) return nullptr;
  }

  WNDCLASSA wc = {};
  wc.lpfnWndProc = StandinWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = State.ClassName.c_str();
  if (!RegisterClassA(&wc)) return nullptr;

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT outer{0, 0, kClientWidth, kClientHeight};
  // Grows the wanted client area by the caption and borders, since CreateWindowExA takes the outer
  // size.
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  const std::string title = "Ombrivo stand-in - FSUIPC server (" + State.ClassName + ")";
  HWND hwnd = CreateWindowExA(0, wc.lpszClassName, title.c_str(), style, options.HasPosition ? options.X : CW_USEDEFAULT,
                              options.HasPosition ? options.Y : CW_USEDEFAULT, outer.right - outer.left,
                              outer.bottom - outer.top, nullptr, nullptr, wc.hInstance, nullptr);
  if (!hwnd) return nullptr;
  // Set once creation has succeeded, so a window bearing the mark already has its controls. The
  // value is not zero because GetPropA returns null for a missing property.
  SetPropA(hwnd, kStandinProperty, reinterpret_cast<HANDLE>(1));
  // Fills in the controls and text before the window is shown, so it does not appear blank until
  // the first tick.
  Refresh();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  return hwnd;
}
