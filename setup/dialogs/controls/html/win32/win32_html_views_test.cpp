#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "setup/dialogs/control_access.h"
#include "setup/dialogs/win32/testing/win32_dialog_fixture.h"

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

TEST_F(Win32HtmlViewTest, MetaRefreshLoadsItsPage) {
  Show(
      "<html><head><meta http-equiv=\"refresh\" content=\"0;URL=next.htm\"></head>"
      "<body><p>Wait</p></body></html>");
  EXPECT_TRUE(WaitForDocument("C:\\support\\next.htm"));
  EXPECT_EQ(TextProperty(form->Form().Form(), "Caption"), "Next");
}

}  // namespace
}  // namespace qex
