#include "platform/win32/win32_tray_icon.h"

#include <gtest/gtest.h>

#include "platform/win32/tray/sx_balloon.h"
#include "platform/win32/tray/sx_taskbar.h"
#include "platform/win32/tray/sx_tray_icon.h"

namespace platform {
namespace {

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
  void TearDown() override { CloseBalloons(true); }
};

TEST_F(OwnBalloonTest, InactiveIconsBalloonOpensInTheWorkAreasCorner) {
  Win32TrayIcon tray;
  tray.ShowOwnBalloon("Setup", "Files are being copied.", BalloonIcon::kInfo, 10000);
  HWND window = OpenBalloon();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  RECT bounds{};
  GetWindowRect(window, &bounds);
  const RECT work_area = GetWorkAreaRect();
  const BalloonLayout& layout = BalloonManager().open->Layout();
  if (!layout.orientation) {
    EXPECT_EQ(bounds.right, work_area.right);
    EXPECT_EQ(bounds.bottom, work_area.bottom);
    EXPECT_TRUE(layout.stem.empty());
  }
  EXPECT_GE(bounds.right - bounds.left, 350);
  EXPECT_EQ(BalloonManager().open->tmrAutoHideInterval, 10000u);
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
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
  EXPECT_EQ(OpenBalloon(), first);
  EXPECT_EQ(BalloonManager().open->lblTitle.text, L"First");
  CloseBalloons(true);
  EXPECT_EQ(OpenBalloon(), nullptr);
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
  EXPECT_EQ(BalloonManager().open->lblText.text, L"A & B");
  const RECT close = BalloonManager().open->imgClose;
  click(window, POINT{(close.left + close.right) / 2, (close.top + close.bottom) / 2});
  EXPECT_EQ(OpenBalloon(), nullptr);
  EXPECT_EQ(user_clicks, 0);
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
  ShowBalloonAt("Custom", "", TSxTrayIconInfoFlags::niifInfo, nullptr,
                [](TSxBalloonCustomForm* owner) { return std::make_unique<Content>(owner); }, false,
                255, 10, {});
  ASSERT_NE(OpenBalloon(), nullptr);
  EXPECT_FALSE(BalloonManager().open->lblText.visible);
  EXPECT_EQ(BalloonManager().open->Layout().client_width,
            BalloonManager().open->Layout().width - 20);
}

}  // namespace
}  // namespace platform
