#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/win32/testing/win32_dialog_fixture.h"

namespace qex {
namespace {

constexpr char kLabelPage[] = R"(object Page: TPoolTemplate
  BorderStyle = bsDialog
  Caption = 'Labels'
  Color = clWhite
  ClientWidth = 300
  ClientHeight = 200
  object Tall: TLabel
    Left = 20
    Top = 20
    Width = 100
    Height = 60
    AutoSize = False
    Caption = 'Low'
  end
end)";

using Win32LabelViewsTest = Win32DialogFixture;

// The text of a label taller than its text lies at the top, in the middle or at the bottom, as
// its Layout says, whether it is one line or wrapped into two.
TEST_F(Win32LabelViewsTest, LabelPlacesItsTextAsItsLayoutSays) {
  ShowDialog(kLabelPage);
  const struct {
    const char* layout;
    const char* word_wrap;
    const char* caption;
  } kCases[] = {{"tlCenter", "False", "Low"},
                {"tlBottom", "False", "Low"},
                {"tlTop", "False", "Low"},
                {"tlCenter", "True", "Wrapped into two lines"},
                {"tlBottom", "True", "Wrapped into two lines"},
                {"tlTop", "True", "Wrapped into two lines"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.layout) + " " + c.caption);
    SetProperty(Control("Tall"), "WordWrap", c.word_wrap);
    SetProperty(Control("Tall"), "Caption", c.caption);
    SetProperty(Control("Tall"), "Layout", c.layout);
    ExpectTextWhereLayoutSays("Tall", c.layout);
  }
}

}  // namespace
}  // namespace qex
