#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/win32/testing/win32_dialog_fixture.h"

namespace qex {
namespace {

constexpr char kViewerPage[] = R"(object Page: TPoolTemplate
  BorderStyle = bsDialog
  Caption = 'Pages'
  ClientWidth = 400
  ClientHeight = 300
  object Viewer: THTMLViewer
    Left = 8
    Top = 8
    Width = 380
    Height = 280
    Tag = 1
  end
end)";

class Win32HtmlViewTest : public Win32DialogFixture {
 protected:
  void Show(const std::string& index) {
    fake.file_system.files["C:\\support\\index.htm"] = index;
    fake.file_system.files["C:\\support\\next.htm"] =
        "<html><head><title>Next</title></head><body><p>The next page</p></body></html>";
    ShowDialog(kViewerPage);
    viewer = &Control("Viewer");
  }
  HWND Window() { return Win32DialogFixture::Window("Viewer"); }
  // Pumps the thread's messages until the viewer shows `document` or five seconds pass.
  bool WaitForDocument(const std::string& document) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (form->State(*viewer).Document != document) {
      if (std::chrono::steady_clock::now() > until) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
    return true;
  }

  TDialogComponent* viewer = nullptr;
};

TEST_F(Win32HtmlViewTest, LinkClickReachesTheHandlerAndOpensTheLocalPage) {
  Show("<html><body><p><a href=\"next.htm\">Next page</a> follows.</p></body></html>");
  EXPECT_EQ(form->State(*viewer).Document, "C:\\support\\index.htm");
  // The link is the page's first word, drawn as link text (blue) at its top left.
  HWND window = Window();
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(12, 12));
  EXPECT_EQ(form->CurrentEvent().Link, "next.htm");
  EXPECT_EQ(form->State(*viewer).Document, "C:\\support\\next.htm");
}

TEST_F(Win32HtmlViewTest, TextOutsideLinksIsNoLink) {
  Show("<html><body><p>Plain words first, <a href=\"next.htm\">then a link</a>.</p></body></html>");
  SendMessageA(Window(), WM_LBUTTONUP, 0, MAKELPARAM(12, 12));
  EXPECT_EQ(form->State(*viewer).Document, "C:\\support\\index.htm");
}

// A bottom-up 24-bit bitmap file of one colour.
std::string SolidBitmapFile(int width, int height, COLORREF colour) {
  const int row = (width * 3 + 3) / 4 * 4;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + row * height;
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
  bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
  std::string line(row, '\0');
  for (int x = 0; x < width; ++x) {
    line[x * 3] = static_cast<char>(GetBValue(colour));
    line[x * 3 + 1] = static_cast<char>(GetGValue(colour));
    line[x * 3 + 2] = static_cast<char>(GetRValue(colour));
  }
  for (int y = 0; y < height; ++y) bytes += line;
  return bytes;
}

TEST_F(Win32HtmlViewTest, ImagesAreDrawnAsTheirPicturesOrTheirTextWithoutOne) {
  fake.file_system.folders.insert("C:\\support\\art");
  fake.file_system.files["C:\\support\\art\\red.bmp"] = SolidBitmapFile(40, 30, RGB(255, 0, 0));
  fake.file_system.files["C:\\support\\broken.png"] = "\x89PNG\r\n\x1A\n broken";
  Show(
      "<html><body><img src=\"art/red.bmp\" alt=\"Red\"><img src=\"missing.bmp\" alt=\"Gone\">"
      "<img src=\"broken.png\" alt=\"Broken\"><p><a href=\"next.htm\">Next</a></p></body></html>");
  HWND window = Window();
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HDC dc = GetDC(window);
  // The picture lies at the page's margin (6 pixels) at its own size.
  const COLORREF inside = GetPixel(dc, 6 + 20, 6 + 15);
  const COLORREF corner = GetPixel(dc, 6 + 39, 6 + 29);
  const COLORREF beside = GetPixel(dc, 6 + 41, 6 + 15);
  ReleaseDC(window, dc);
  EXPECT_EQ(inside, RGB(255, 0, 0));
  EXPECT_EQ(corner, RGB(255, 0, 0));
  EXPECT_NE(beside, RGB(255, 0, 0));
  // The missing and the damaged picture show their text below it, then comes the link: a click
  // on the lines below the picture finds it only where it lies.
  int link_line = -1;
  for (int y = 6 + 30; y < 200 && link_line < 0; y += 2) {
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(8, y));
    if (form->State(*viewer).Document == "C:\\support\\next.htm") link_line = y;
  }
  // Below the picture, its spacing and the two lines of text the other images show.
  EXPECT_GT(link_line, 6 + 30 + 6 + 2 * 10);
}

TEST_F(Win32HtmlViewTest, MetaRefreshLoadsItsPage) {
  Show(
      "<html><head><meta http-equiv=\"refresh\" content=\"0;URL=next.htm\"></head>"
      "<body><p>Wait</p></body></html>");
  EXPECT_TRUE(WaitForDocument("C:\\support\\next.htm"));
  EXPECT_EQ(TextProperty(form->Form().Form(), "Caption"), "Next");
}

}  // namespace
}  // namespace qex
