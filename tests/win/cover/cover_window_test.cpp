// The cover window in process: class, styles at each stage, painting, alpha, top-most placement,
// title bytes, the frame switch, recording place and size, the event side of its window procedure.
#include <algorithm>

#include "cover/cover_title.h"
#include "cover_fixture.h"
#include "ombrivo_version.h"

namespace {

TEST_F(CoverWindowTest, OpensFramedAroundTheStoredClientSizeWithItsClass) {
  Settings.PosWindowX = 40;
  Settings.PosWindowY = 50;
  Settings.TailleWindowX = 200;
  Settings.TailleWindowY = 150;
  ASSERT_TRUE(OpenCover());
  HWND w = CoverWindow;

  WNDCLASSA cls = {};
  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), kCoverClassName, &cls));
  EXPECT_EQ(cls.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(cls.hCursor, LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
  EXPECT_EQ(cls.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  EXPECT_NE(cls.hIcon, nullptr);
  EXPECT_EQ(cls.hIcon, LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1)));
  EXPECT_NE(GetClassLongPtrA(w, GCLP_HICON), 0u);

  const DWORD created = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  EXPECT_EQ(Style(w) & created, created);
  EXPECT_EQ(Style(w) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
  EXPECT_TRUE(Style(w) & WS_VISIBLE);
  EXPECT_EQ(OwnExStyle(w), 0u);
  EXPECT_EQ(TitleBytes(w), "Ombrivo " OMBRIVO_VERSION_TEXT " - FSUIPC Non connect\xE9");

  RECT outer = {0, 0, 200, 150};
  AdjustWindowRectEx(&outer, created, FALSE, 0);
  const RECT r = WindowRect(w);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, outer.right - outer.left);
  EXPECT_EQ(r.bottom - r.top, outer.bottom - outer.top);
  EXPECT_EQ(ClientSize(w).cx, 200);
  EXPECT_EQ(ClientSize(w).cy, 150);
}

TEST_F(CoverWindowTest, BackgroundIsErasedBlack) {
  ASSERT_TRUE(OpenCover());
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, 8, 8};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(SendMessageA(CoverWindow, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 0, 0));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST_F(CoverWindowTest, AlphaReplacesTheExtendedStyleAndKeepsTopmost) {
  OpenAsAtStartUp();
  HWND w = CoverWindow;
  // After start-up: layered, opaque, top-most, and nothing else of ours.
  EXPECT_EQ(OwnExStyle(w), static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TOPMOST));
  EXPECT_EQ(Alpha(w), 255);
  for (int alpha : {0, 128, 255}) {
    SetCoverAlpha(static_cast<uint8_t>(alpha));
    EXPECT_EQ(Alpha(w), alpha);
    EXPECT_EQ(OwnExStyle(w), static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TOPMOST));
  }
}

TEST_F(CoverWindowTest, TitleCarriesTheLinkState) {
  OpenAsAtStartUp();
  SetCoverTitle(true);
  EXPECT_EQ(TitleBytes(CoverWindow), "Ombrivo " OMBRIVO_VERSION_TEXT " - FSUIPC connect\xE9");
  SetCoverTitle(false);
  EXPECT_EQ(TitleBytes(CoverWindow), "Ombrivo " OMBRIVO_VERSION_TEXT " - FSUIPC Non connect\xE9");
}

// The request not to round the corners is made for every cover created, through the system's own
// dwmapi (under Wine it is there and does nothing); what it answers changes nothing of the window.
TEST_F(CoverWindowTest, AsksForSquareCornersWhenCreated) {
  for (int round = 0; round < 2; ++round) {
    CoverCornerRequest = CornerRequest();
    OpenAsAtStartUp();
    EXPECT_EQ(CoverCornerRequest.Window, CoverWindow);
    EXPECT_TRUE(CoverCornerRequest.Made);
    RecordProperty("DwmSetWindowAttribute", static_cast<int>(CoverCornerRequest.Result));
    EXPECT_TRUE(IsWindowVisible(CoverWindow));
    EXPECT_EQ(Alpha(CoverWindow), 255);
    CloseCover();
  }
}

TEST_F(CoverWindowTest, FrameSwitchKeepsTheOutlineAndMovesTheClientEdge) {
  Settings.Border = 2;
  OpenAsAtStartUp();
  HWND w = CoverWindow;
  const RECT outline = WindowRect(w);
  // Start-up with a non-zero Border gives the full frame, minimise and maximise boxes included.
  EXPECT_EQ(Style(w) & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(Borderless, 0);
  EXPECT_EQ(Settings.Border, 2);  // the frame step does not write it

  ToggleCoverFrame();
  EXPECT_EQ(Style(w) & WS_OVERLAPPEDWINDOW, 0u);
  EXPECT_TRUE(Style(w) & WS_VISIBLE);
  EXPECT_EQ(Borderless, 1);
  EXPECT_EQ(Settings.Border, 0);
  EXPECT_TRUE(SameRect(WindowRect(w), outline));
  EXPECT_EQ(ClientSize(w).cx, outline.right - outline.left);
  EXPECT_EQ(ClientSize(w).cy, outline.bottom - outline.top);

  ToggleCoverFrame();
  EXPECT_EQ(Style(w) & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(Borderless, 0);
  EXPECT_EQ(Settings.Border, 1);
  EXPECT_TRUE(SameRect(WindowRect(w), outline));
  EXPECT_EQ(ClientSize(w).cx, 290);
  EXPECT_EQ(ClientSize(w).cy, 290);

  // Alpha and top-most placement stay through the hiding and showing.
  EXPECT_EQ(OwnExStyle(w), static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TOPMOST));
  EXPECT_EQ(Alpha(w), 255);
}

TEST_F(CoverWindowTest, BorderZeroAtStartUpCoversTheWholeFramedOutline) {
  Settings.Border = 0;
  OpenAsAtStartUp();
  RECT outer = {0, 0, 290, 290};
  AdjustWindowRectEx(&outer, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, FALSE, 0);
  EXPECT_EQ(Borderless, 1);
  EXPECT_EQ(Style(CoverWindow) & WS_OVERLAPPEDWINDOW, 0u);
  EXPECT_EQ(ClientSize(CoverWindow).cx, outer.right - outer.left);
  EXPECT_EQ(ClientSize(CoverWindow).cy, outer.bottom - outer.top);
}

TEST_F(CoverWindowTest, MovesAndResizesAreQueuedMergedAndRecordedWhenHandled) {
  OpenAsAtStartUp();
  HWND w = CoverWindow;
  ClearWindowEvents();
  SetWindowPos(w, nullptr, 10, 20, 300, 250, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(w, nullptr, 60, 70, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  SetWindowPos(w, nullptr, 123, 45, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  // One resize (with the move it came with) and one entry for the burst of moves after it.
  std::vector<int32_t> queued = TakeQueued();
  EXPECT_EQ(queued, (std::vector<int32_t>{EventMoved, EventResized, EventMoved}));

  for (int32_t code : {EventMoved, EventResized}) EXPECT_EQ(HandleEvent(code), 1);
  const RECT r = WindowRect(w);
  EXPECT_EQ(Settings.PosWindowX, r.left);
  EXPECT_EQ(Settings.PosWindowY, r.top);
  EXPECT_EQ(r.left, 123);
  EXPECT_EQ(Settings.TailleWindowX, ClientSize(w).cx);
  EXPECT_EQ(Settings.TailleWindowY, ClientSize(w).cy);
}

TEST_F(CoverWindowTest, MinimisingQueuesAMoveButNoResize) {
  OpenAsAtStartUp();
  ClearWindowEvents();
  ShowWindow(CoverWindow, SW_MINIMIZE);
  std::vector<int32_t> queued = TakeQueued();
  EXPECT_NE(std::find(queued.begin(), queued.end(), EventMoved), queued.end());
  EXPECT_EQ(std::find(queued.begin(), queued.end(), EventResized), queued.end());
  ShowWindow(CoverWindow, SW_RESTORE);
}

TEST_F(CoverWindowTest, MaximisedStaysMaximisedThroughTheFrameStepAndRecordsItsRestoredPlace) {
  OpenAsAtStartUp();
  HWND w = CoverWindow;
  // Moved and sized just before, with no event of it handled.
  SetWindowPos(w, nullptr, 150, 160, 210, 170, SWP_NOZORDER | SWP_NOACTIVATE);
  const SIZE client = ClientSize(w);
  ShowWindow(w, SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(w));
  for (int32_t code : TakeQueued()) HandleEvent(code);
  EXPECT_EQ(Settings.PosWindowX, 150);
  EXPECT_EQ(Settings.PosWindowY, 160);
  EXPECT_EQ(Settings.TailleWindowX, client.cx);
  EXPECT_EQ(Settings.TailleWindowY, client.cy);
  SetCoverFrame(false);
  EXPECT_TRUE(IsZoomed(w));
  EXPECT_TRUE(IsWindowVisible(w));
}

TEST_F(CoverWindowTest, WindowProcedureTurnsMessagesIntoEvents) {
  OpenAsAtStartUp();
  HWND w = CoverWindow;
  wintest::PumpMessages(20);
  ClearWindowEvents();

  // A close request is queued and the window stays.
  SendMessageA(w, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(w));
  EXPECT_EQ(TakeQueued(), std::vector<int32_t>{EventCloseRequest});

  // Posted messages come back through FetchWindowEvent, one per call.
  PostMessageA(w, WM_COMMAND, MAKEWPARAM(MenuItemQuit, 0), 0);
  PostMessageA(w, WM_COMMAND, MAKEWPARAM(MenuItemQuit, 0), reinterpret_cast<LPARAM>(w));  // not from a menu
  PostMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  std::vector<int32_t> got;
  std::vector<uint16_t> ids;
  for (int i = 0; i < 3; ++i) {
    got.push_back(FetchNextOf({EventMenu, WM_COMMAND, EventRightButton}));
    ids.push_back(MenuCommandId());
  }
  EXPECT_EQ(got, (std::vector<int32_t>{EventMenu, WM_COMMAND, EventRightButton}));
  EXPECT_EQ(ids, (std::vector<uint16_t>{MenuItemQuit, 0, 0}));

  // Queued events go before a message that is already waiting.
  PostMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  QueueWindowEvent(EventMoved);
  EXPECT_EQ(FetchWindowEvent(), EventMoved);
  EXPECT_EQ(FetchWindowEvent(), EventRightButton);
}

TEST_F(CoverWindowTest, CloseCoverDestroysWindowAndClassAndLaterCallsDoNothing) {
  OpenAsAtStartUp();
  HWND w = CoverWindow;
  CloseCover();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(CoverWindow, nullptr);
  WNDCLASSA cls;
  EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), kCoverClassName, &cls));
  Settings.PosWindowX = 77;
  SetCoverAlpha(0);
  SetCoverFrame(false);
  ToggleCoverFrame();
  ShowCoverMenu();
  RecordCoverPosition();
  EXPECT_EQ(Settings.PosWindowX, 77);
  // A second window can be opened after the first has gone.
  ASSERT_TRUE(OpenCover());
}

}  // namespace
