/*
 * Runs the own balloon, the tray icon and its COM interface against real windows on the desktop,
 * and checks bounds, pixels and callbacks. The balloon tests open a balloon through a tray icon or
 * directly with ShowBalloonAt, then read it from BalloonManager().open, the one slot they share.
 * As a balloon left open keeps the next from being shown, the fixture closes it after each test.
 * The interface test opens no balloon: it calls the icon through a hand-declared table of
 * functions and feeds it an icon file built in memory.
 */
#include "platform/win32/win32_tray_icon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/testing/win32_test_support.h"
#include "platform/win32/tray/sx_balloon.h"
#include "platform/win32/tray/sx_taskbar.h"
#include "platform/win32/tray/sx_tray_icon.h"

namespace platform {
namespace {

// Handles what is already in this thread's queue and returns without waiting, so work that was
// posted has run before the checks.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

HWND OpenBalloon() {
  TSxBalloonForm* balloon = BalloonManager().open.get();
  return balloon == nullptr ? nullptr : balloon->Handle();
}

class OwnBalloonTest : public ::testing::Test {
 protected:
  // Runs even after a failed ASSERT has left a test early with its balloon still open.
  void TearDown() override { CloseBalloons(true); }
};

// A taskbar of this test's own along the bottom of the screen, on top of the others, so that it
// is the one found; with a notification area at its right end, or without one.
class OwnTaskbar {
 public:
  static constexpr int kHeight = 30;
  static constexpr int kAreaWidth = 100;

  explicit OwnTaskbar(bool notification_area) {
    Register(L"Shell_TrayWnd");
    Register(L"TrayNotifyWnd");
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    bar_ = CreateWindowExW(WS_EX_TOPMOST, L"Shell_TrayWnd", L"", WS_POPUP | WS_VISIBLE, 0,
                           height - kHeight, width, kHeight, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    if (notification_area) {
      // Child coordinates are relative to the bar: on a 1920-pixel screen the area spans 1820 to
      // 1920.
      CreateWindowExW(0, L"TrayNotifyWnd", L"", WS_CHILD | WS_VISIBLE, width - kAreaWidth, 0,
                      kAreaWidth, kHeight, bar_, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    Pump();
  }
  OwnTaskbar(const OwnTaskbar&) = delete;
  OwnTaskbar& operator=(const OwnTaskbar&) = delete;
  ~OwnTaskbar() { DestroyWindow(bar_); }

  HWND window() const { return bar_; }

 private:
  static void Register(const wchar_t* name) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = name;
    // The second OwnTaskbar registers the same names again; that fails and the first registration
    // goes on serving, so the result is not checked.
    RegisterClassW(&window_class);
  }

  HWND bar_ = nullptr;
};

// The own balloon of a tray icon that is not in the notification area (the run's second icon is
// never made active): at the bottom-right corner of the work area without a stem where the
// taskbar has no notification area; where it has one, pointing with its stem from above at the
// square that stands in for the icon there (Windows XP and later).
TEST_F(OwnBalloonTest, InactiveIconsBalloonOpensInTheWorkAreasCorner) {
  for (const bool notification_area : {false, true}) {
    SCOPED_TRACE(notification_area ? "with a notification area" : "without a notification area");
    const OwnTaskbar taskbar(notification_area);
    Win32TrayIcon tray;
    // Show is never called, so this goes through the second tray icon, which is made here and
    // stays inactive.
    tray.ShowOwnBalloon("Setup", "Files are being copied.", BalloonIcon::kInfo, 10000);
    HWND window = OpenBalloon();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const BalloonLayout& layout = BalloonManager().open->Layout();
    if (!notification_area) {
      const RECT work_area = GetWorkAreaRect();
      EXPECT_EQ(bounds.right, work_area.right);
      EXPECT_EQ(bounds.bottom, work_area.bottom);
      EXPECT_FALSE(layout.orientation.has_value());
      EXPECT_TRUE(layout.stem.empty());
    } else {
      // The 16-pixel square one pixel from the area's left, centred in its height; the taskbar
      // at the bottom puts the balloon above it, its stem at the bottom right.
      const POINT centre{GetSystemMetrics(SM_CXSCREEN) - OwnTaskbar::kAreaWidth + 1 + 8,
                         GetSystemMetrics(SM_CYSCREEN) - OwnTaskbar::kHeight + 7 + 8};
      // On a 1920 x 1080 screen the centre is x = 1920 - 100 + 1 + 8 = 1829 and y = 1080 - 30 + 7
      // + 8 = 1065, where 7 is half of the 14 pixels a 16-pixel square leaves in a height of 30.
      EXPECT_EQ(layout.orientation.value_or(-1), 1);
      EXPECT_FALSE(layout.stem.empty());
      // The balloon reaches 21 pixels right of the centre: with a width of 350 and the centre at
      // 1829, left is 1500 and right 1850.
      EXPECT_EQ(bounds.left, centre.x - width + 21);
      EXPECT_EQ(bounds.top, centre.y - height - 1);
      EXPECT_EQ(GetWindow(window, GW_OWNER), taskbar.window());
    }
    EXPECT_GE(width, 350);
    EXPECT_EQ(BalloonManager().open->tmrAutoHideInterval, 10000u);
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    // Closed before the tray and the taskbar go out of scope, and so that the next round's balloon
    // is not turned away.
    CloseBalloons(true);
  }
}

// A picture of this program's resources as the balloon shows it.
std::vector<COLORREF> PictureAsShown(const char* name) {
  return BalloonPictureAsShown(GetModuleHandleA(nullptr), name);
}

// The 16 x 16 pixels the window shows at a place, painted afresh.
std::vector<COLORREF> Shown(HWND window, const RECT& place) {
  // RDW_UPDATENOW paints before the call returns, so the pixels read next are current without
  // pumping messages.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HDC dc = GetDC(window);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) pixels.push_back(GetPixel(dc, place.left + x, place.top + y));
  }
  ReleaseDC(window, dc);
  return pixels;
}

TEST_F(OwnBalloonTest, ClosePictureShowsItsLookAsTheMouseMovesAndPresses) {
  TSxTrayIcon tray;
  tray.UseOwnInfo = true;
  tray.FadeEffect = false;
  tray.InfoTimeout = 30000;
  tray.InfoFlags = TSxTrayIconInfoFlags::niifWarning;
  tray.InfoText = "The close picture follows the mouse.";
  tray.SetInfoTitle("Close");
  tray.ShowBalloon();
  HWND window = OpenBalloon();
  ASSERT_NE(window, nullptr);
  const TSxBalloonForm& balloon = *BalloonManager().open;
  EXPECT_EQ(Shown(window, balloon.imgIcon), PictureAsShown("IDB_BALLOON_WARNING"));
  const RECT close = balloon.imgClose;
  ASSERT_EQ(close.right - close.left, 16);
  const POINT over{close.left + 8, close.top + 8};
  const POINT away{close.left - 30, close.bottom + 20};
  const auto mouse = [window](UINT message, POINT point, WPARAM buttons) {
    POINT on_screen = point;
    ClientToScreen(window, &on_screen);
    // The real pointer is moved along with the message, so code that asks for the cursor's
    // position gets the same answer. SendMessageW then runs the handler before it returns.
    SetCursorPos(on_screen.x, on_screen.y);
    SendMessageW(window, message, buttons, MAKELPARAM(point.x, point.y));
  };
  // The rows depend on their order: the press in the third is what makes the pointer's return in
  // the fifth show PUSHED, where the same move without a button shows ACTIVE.
  const struct {
    const char* step;
    UINT message;
    POINT point;
    WPARAM buttons;
    const char* picture;
  } kSteps[] = {
      {"shown", 0, {}, 0, "IDB_BALLOON_BUTTON_CLOSE_INACTIVE"},
      {"pointer over it", WM_MOUSEMOVE, over, 0, "IDB_BALLOON_BUTTON_CLOSE_ACTIVE"},
      {"pressed", WM_LBUTTONDOWN, over, MK_LBUTTON, "IDB_BALLOON_BUTTON_CLOSE_PUSHED"},
      {"dragged away", WM_MOUSEMOVE, away, MK_LBUTTON, "IDB_BALLOON_BUTTON_CLOSE_INACTIVE"},
      {"dragged back", WM_MOUSEMOVE, over, MK_LBUTTON, "IDB_BALLOON_BUTTON_CLOSE_PUSHED"},
      {"dragged away again", WM_MOUSEMOVE, away, MK_LBUTTON, "IDB_BALLOON_BUTTON_CLOSE_INACTIVE"},
      {"released away", WM_LBUTTONUP, away, 0, "IDB_BALLOON_BUTTON_CLOSE_INACTIVE"},
      {"pointer over it again", WM_MOUSEMOVE, over, 0, "IDB_BALLOON_BUTTON_CLOSE_ACTIVE"},
      {"pointer gone", WM_MOUSELEAVE, {}, 0, "IDB_BALLOON_BUTTON_CLOSE_INACTIVE"},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.step);
    // Message 0 marks the first row, which checks the look before any input.
    if (step.message != 0) mouse(step.message, step.point, step.buttons);
    const std::vector<COLORREF> expected = PictureAsShown(step.picture);
    // 16 x 16 pixels; a picture of any other size stops the test here, before the window is
    // compared with it.
    ASSERT_EQ(expected.size(), 256u);
    EXPECT_EQ(Shown(window, close), expected);
  }
  // Released away from the picture, the press closed nothing.
  EXPECT_EQ(OpenBalloon(), window);
}

TEST_F(OwnBalloonTest, SecondBalloonWhileOneIsOpenIsNotShown) {
  TSxTrayIcon tray;
  tray.UseOwnInfo = true;
  tray.FadeEffect = false;
  ShowBalloonAt("First", "one", TSxTrayIconInfoFlags::niifNone, nullptr, {}, false, 255, 10, {});
  HWND first = OpenBalloon();
  ASSERT_NE(first, nullptr);
  ShowBalloonWindow("Second", "two", TSxTrayIconInfoFlags::niifWarning, &tray, nullptr, {}, false,
                    255, 10, RECT{});
  // The same handle and title show that the second call neither replaced the window nor changed
  // its text.
  EXPECT_EQ(OpenBalloon(), first);
  EXPECT_EQ(BalloonManager().open->lblTitle.text, L"First");
  CloseBalloons(true);
  EXPECT_EQ(OpenBalloon(), nullptr);
  // The handle is dead too, so closing destroyed the window and did not just hide it.
  EXPECT_FALSE(IsWindow(first));
}

TEST_F(OwnBalloonTest, CloseClickFiresNoUserClickButATextClickDoes) {
  TSxTrayIcon tray;
  tray.UseOwnInfo = true;
  tray.FadeEffect = false;
  tray.InfoTimeout = 30000;
  int user_clicks = 0;
  int hides = 0;
  tray.OnBalloonUserClick = [&] { ++user_clicks; };
  tray.OnBalloonHide = [&] { ++hides; };
  // Press and release are sent, then the queue is pumped so that anything the handlers posted is
  // done before the checks.
  const auto click = [](HWND window, POINT point) {
    const LPARAM at = MAKELPARAM(point.x, point.y);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
    Pump();
  };

  tray.InfoText = "A & B";
  tray.SetInfoTitle("Close me");
  tray.ShowBalloon();
  HWND window = OpenBalloon();
  ASSERT_NE(window, nullptr);
  // A label that treats '&' as an accelerator mark would lose it; the text has to keep it.
  EXPECT_EQ(BalloonManager().open->lblText.text, L"A & B");
  const RECT close = BalloonManager().open->imgClose;
  click(window, POINT{(close.left + close.right) / 2, (close.top + close.bottom) / 2});
  EXPECT_EQ(OpenBalloon(), nullptr);
  EXPECT_EQ(user_clicks, 0);
  // OnBalloonHide fires for either kind of close; OnBalloonUserClick is what tells them apart.
  EXPECT_EQ(hides, 1);

  tray.ShowBalloon();
  window = OpenBalloon();
  ASSERT_NE(window, nullptr);
  const RECT text = BalloonManager().open->lblText.rect;
  click(window, POINT{text.left + 2, text.top + 2});
  EXPECT_EQ(OpenBalloon(), nullptr);
  EXPECT_EQ(user_clicks, 1);
  EXPECT_EQ(hides, 2);
}

TEST_F(OwnBalloonTest, LongTextUsesTheOwnWindowForTheIconsTimeOut) {
  TSxTrayIcon tray;
  tray.FadeEffect = false;
  tray.InfoTimeout = 12000;
  // 300 characters do not fit the 255 a shell balloon can hold, so the own window opens although
  // UseOwnInfo was not set.
  tray.ShowBalloonEx(std::string(300, 'x'), "Long", nullptr, {}, TSxTrayIconInfoFlags::niifError);
  ASSERT_NE(OpenBalloon(), nullptr);
  EXPECT_EQ(BalloonManager().open->tmrAutoHideInterval, 12000u);
}

TEST_F(OwnBalloonTest, ClientContentNeedsABalloonAsItsOwner) {
  struct Content : TSxBalloonClientForm {
    using TSxBalloonClientForm::TSxBalloonClientForm;
    SIZE ContentSize() const override { return SIZE{200, 30}; }
  };
  EXPECT_THROW(Content content(nullptr), std::invalid_argument);
  // The factory receives the balloon as the owner, so the content is built while the balloon is
  // being opened and not before.
  ShowBalloonAt("Custom", "", TSxTrayIconInfoFlags::niifInfo, nullptr,
                [](TSxBalloonCustomForm* owner) { return std::make_unique<Content>(owner); }, false,
                255, 10, {});
  ASSERT_NE(OpenBalloon(), nullptr);
  // Client content takes the place of the text label, and its width is the balloon's less 20
  // pixels.
  EXPECT_FALSE(BalloonManager().open->lblText.visible);
  EXPECT_EQ(BalloonManager().open->Layout().client_width,
            BalloonManager().open->Layout().width - 20);
}

// The tray icon's interface as a caller written in another language declares it: its functions
// after IUnknown's, in their order, each taking the object first.
struct TrayIconCalls {
  // Slots 0 to 2 are IUnknown's and the icon's own start at slot 3; a field moved or left out
  // makes the later calls reach the wrong functions.
  HRESULT(STDMETHODCALLTYPE* QueryInterface)(void*, REFIID, void**);
  ULONG(STDMETHODCALLTYPE* AddRef)(void*);
  ULONG(STDMETHODCALLTYPE* Release)(void*);
  HRESULT(STDMETHODCALLTYPE* Click)(void*);
  HRESULT(STDMETHODCALLTYPE* DblClick)(void*);
  HRESULT(STDMETHODCALLTYPE* GetActive)(void*, BOOL*);
  HRESULT(STDMETHODCALLTYPE* SetActive)(void*, BOOL);
  HRESULT(STDMETHODCALLTYPE* SetTip)(void*, BSTR);
  HRESULT(STDMETHODCALLTYPE* LoadIconStream)(void*, IStream*);
  HRESULT(STDMETHODCALLTYPE* GetIconCentre)(void*, LONG*, LONG*);
};
// A COM object begins with a pointer to its function table, so an interface pointer can be read as
// this struct.
struct TrayIconObject {
  const TrayIconCalls* calls;
};

// An icon file of one 16 x 16 image, all red.
std::string RedIconFile() {
  std::string file;
  const auto put = [&file](uint32_t value, int bytes) {
    // Lowest byte first, as icon files store numbers: put(40, 4) writes 40, 0, 0, 0.
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<char>(value >> (8 * i)));
  };
  // 40 bytes of header, 1024 of pixels and 64 of mask, 1128 together. A mask row of 16 bits is
  // padded to 4 bytes.
  constexpr uint32_t kImageSize = 40 + 16 * 16 * 4 + 16 * 4;
  put(0, 2), put(1, 2), put(1, 2);
  // The entry's size and depth, then the length of the image and its offset, 6 + 16 = 22, right
  // after the directory header and this entry.
  put(16, 1), put(16, 1), put(0, 1), put(0, 1), put(1, 2), put(32, 2), put(kImageSize, 4),
      put(6 + 16, 4);
  // The image: its header (twice the height: colour and mask), the pixels, an empty mask.
  put(40, 4), put(16, 4), put(32, 4), put(1, 2), put(32, 2);
  // Six zero fields complete the 40-byte header: 16 bytes are written above and 24 here.
  for (int i = 0; i < 6; ++i) put(0, 4);
  // Stored as blue 0, green 0, red 255, alpha 255, that is opaque red.
  for (int i = 0; i < 16 * 16; ++i) put(0xFFFF0000, 4);
  for (int i = 0; i < 16; ++i) put(0, 4);
  return file;
}

IStream* StreamOf(const std::string& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  // TRUE hands the memory to the stream, which frees it on its last Release; the caller releases
  // the stream.
  CreateStreamOnHGlobal(memory, TRUE, &stream);
  return stream;
}

COLORREF IconCentre(HICON icon) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen, since a fresh memory DC holds a one-bit bitmap and would give a
  // monochrome one.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
  HGDIOBJ old = SelectObject(dc, bitmap);
  DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
  const COLORREF colour = GetPixel(dc, 8, 8);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return colour;
}

TEST(TrayIconInterfaceTest, CallerReachesTheOperationsInTheirOrder) {
  TSxTrayIcon tray;
  int clicks = 0;
  int double_clicks = 0;
  tray.OnClick = [&] { ++clicks; };
  tray.OnDblClick = [&] { ++double_clicks; };
  // {749648CB-099C-477B-B93A-83E12488AF12}
  constexpr GUID kInterface = {
      0x749648CB, 0x099C, 0x477B, {0x9B, 0x3A, 0x83, 0xE1, 0x24, 0x88, 0xAF, 0x12}};
  IUnknown& component = tray;
  void* found = nullptr;
  ASSERT_EQ(component.QueryInterface(kInterface, &found), S_OK);
  auto* object = static_cast<TrayIconObject*>(found);
  const TrayIconCalls& calls = *object->calls;
  void* unknown = nullptr;
  EXPECT_EQ(calls.QueryInterface(object, IID_IUnknown, &unknown), S_OK);
  EXPECT_EQ(unknown, found);
  EXPECT_EQ(calls.QueryInterface(object, IID_IStream, &unknown), E_NOINTERFACE);
  calls.AddRef(object);
  calls.Release(object);

  EXPECT_EQ(calls.Click(object), S_OK);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(double_clicks, 0);
  EXPECT_EQ(calls.DblClick(object), S_OK);
  EXPECT_EQ(double_clicks, 1);
  // Starts TRUE so that FALSE afterwards proves the call wrote it.
  BOOL active = TRUE;
  EXPECT_EQ(calls.GetActive(object, &active), S_OK);
  EXPECT_FALSE(active);
  EXPECT_EQ(calls.SetActive(object, TRUE), S_OK);
  EXPECT_TRUE(tray.Active());
  EXPECT_EQ(calls.GetActive(object, &active), S_OK);
  EXPECT_TRUE(active);
  BSTR tip = SysAllocString(L"Setup of the demo");
  EXPECT_EQ(calls.SetTip(object, tip), S_OK);
  // Freed before Tip is read, so the icon must have kept its own copy.
  SysFreeString(tip);
  EXPECT_EQ(tray.Tip(), "Setup of the demo");

  IStream* icon_file = StreamOf(RedIconFile());
  ASSERT_NE(icon_file, nullptr);
  EXPECT_EQ(calls.LoadIconStream(object, icon_file), S_OK);
  icon_file->Release();
  ASSERT_NE(tray.Icon(), nullptr);
  EXPECT_EQ(IconCentre(tray.Icon()), RGB(255, 0, 0));
  // Bytes that are no icon file leave the icon as it was.
  IStream* not_an_icon = StreamOf("not an icon");
  EXPECT_TRUE(FAILED(calls.LoadIconStream(object, not_an_icon)));
  not_an_icon->Release();
  EXPECT_EQ(IconCentre(tray.Icon()), RGB(255, 0, 0));

  // Starting at -1 shows whether the call writes its results, which must match GetIconCenter.
  LONG x = -1;
  LONG y = -1;
  EXPECT_EQ(calls.GetIconCentre(object, &x, &y), S_OK);
  const POINT centre = tray.GetIconCenter();
  EXPECT_EQ(x, centre.x);
  EXPECT_EQ(y, centre.y);
  EXPECT_EQ(calls.SetActive(object, FALSE), S_OK);
  EXPECT_FALSE(tray.Active());
}

}  // namespace
}  // namespace platform
