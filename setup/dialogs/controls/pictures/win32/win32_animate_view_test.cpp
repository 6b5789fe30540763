/*
 * Shows a dialog with one animation component and checks that preparing it sets the Playing state
 * and that its window has the system's animation class. The window must exist before its class
 * name can be read, hence the assertion.
 */
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "setup/dialogs/host/win32/testing/win32_dialog_fixture.h"

namespace qex {
namespace {

using Win32AnimateViewTest = Win32DialogFixture;

TEST_F(Win32AnimateViewTest, AnimationIsTheSystemsAnimationControl) {
  ShowDialog(R"(object Page: TPoolTemplate
  Caption = 'Clip'
  ClientWidth = 300
  ClientHeight = 100
  object Clip: TAnimate
    Left = 10
    Top = 10
    Width = 272
    Height = 60
    CommonAVI = aviCopyFiles
  end
end)");
  EXPECT_TRUE(form->State(Control("Clip")).Playing);
  ASSERT_NE(Window("Clip"), nullptr);
  char name[64] = {};
  GetClassNameA(Window("Clip"), name, sizeof(name));
  EXPECT_STREQ(name, ANIMATE_CLASSA);
}

}  // namespace
}  // namespace qex
