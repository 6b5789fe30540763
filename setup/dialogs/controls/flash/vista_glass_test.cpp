#include "setup/dialogs/runtime/testing/dialog_runtime_fixture.h"

namespace qex {
namespace {

// A glass component read after the first edit and before the second one.
std::string GlassPage(int tag, const char* enabled) {
  return std::string(R"(object Page: TPoolTemplate
  Caption = 'Glass'
  ClientWidth = 300
  ClientHeight = 200
  Tag = )") +
         std::to_string(tag) + R"(
  object First: TEdit
    Left = 8
    Top = 8
    Width = 100
    Height = 21
  end
  object Glass: TVistaGlass
    GlassTop = 40
    GlassEnabled = )" +
         enabled + R"(
  end
  object Second: TEdit
    Left = 8
    Top = 40
    Width = 100
    Height = 21
  end
  object Rich: TRichEdit
    Left = 8
    Top = 80
    Width = 100
    Height = 40
  end
  object Next: TAeroButton
    Left = 200
    Top = 160
    Width = 75
    Height = 25
  end
end)";
}

using VistaGlassTest = DialogRuntimeTest;

TEST_F(VistaGlassTest, GlassSwitchedOnWhileReadingReachesOnlyTheComponentsBeforeIt) {
  TPoolTemplate& form = Load("0", GlassPage(0, "True"));
  EXPECT_TRUE(BooleanProperty(form.Form().Form(), "GlassFrame.Enabled"));
  EXPECT_TRUE(form.State(Control(form, "First")).DoubleBuffered);
  EXPECT_FALSE(form.State(Control(form, "Second")).DoubleBuffered);
  // Margins read from the file are kept in the component only.
  EXPECT_EQ(IntegerProperty(form.Form().Form(), "GlassFrame.Top"), 0);
}

TEST_F(VistaGlassTest, SettersChangeTheFormsGlassFrameAndBuffering) {
  TPoolTemplate& form = Load("0", GlassPage(0, "False"));
  TDialogComponent& glass = Control(form, "Glass");
  const TDialogComponent& model = form.Form().Form();
  const struct {
    const char* property;
    const char* value;
    const char* frame;
  } kCases[] = {{"GlassTop", "30", "GlassFrame.Top"},
                {"GlassLeft", "4", "GlassFrame.Left"},
                {"GlassRight", "5", "GlassFrame.Right"},
                {"GlassBottom", "6", "GlassFrame.Bottom"},
                {"SheetofGlass", "True", "GlassFrame.SheetOfGlass"}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.property);
    SetProperty(glass, test.property, test.value);
    EXPECT_EQ(TextProperty(model, test.frame), test.value);
  }
  SetProperty(glass, "GlassEnabled", "True");
  EXPECT_TRUE(BooleanProperty(model, "GlassFrame.Enabled"));
  // Edits are double-buffered on glass, rich edits are not; the Aero button keeps what it
  // decided when the file was read (buffered, as it was not on glass then).
  EXPECT_TRUE(form.State(Control(form, "First")).DoubleBuffered);
  EXPECT_TRUE(form.State(Control(form, "Second")).DoubleBuffered);
  EXPECT_FALSE(form.State(Control(form, "Rich")).DoubleBuffered);
  EXPECT_TRUE(form.State(Control(form, "Next")).DoubleBuffered);
  SetProperty(glass, "GlassEnabled", "False");
  EXPECT_FALSE(BooleanProperty(model, "GlassFrame.Enabled"));
  EXPECT_FALSE(form.State(Control(form, "Second")).DoubleBuffered);
  EXPECT_TRUE(form.State(Control(form, "Next")).DoubleBuffered);
}

TEST_F(VistaGlassTest, GettersReadTheFormsGlassFrame) {
  TPoolTemplate& form = Load("0", GlassPage(0, "False"));
  TDialogComponent& glass = Control(form, "Glass");
  TDialogComponent& model = form.Form().Form();
  // The margin read from the file stays the component's own: the frame's shows.
  EXPECT_EQ(IntegerProperty(glass, "GlassTop"), 0);
  const struct {
    const char* property;
    const char* frame;
    const char* value;
  } kCases[] = {{"GlassTop", "GlassFrame.Top", "12"},
                {"GlassLeft", "GlassFrame.Left", "4"},
                {"GlassRight", "GlassFrame.Right", "5"},
                {"GlassBottom", "GlassFrame.Bottom", "6"},
                {"SheetofGlass", "GlassFrame.SheetOfGlass", "True"}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.property);
    SetProperty(model, test.frame, test.value);
    EXPECT_EQ(TextProperty(glass, test.property), test.value);
  }
  // The margins the form scales for the screen's pixels per inch are the ones read back.
  fake.system_info.screen_dpi = 144;
  form.FormShow();
  EXPECT_EQ(IntegerProperty(glass, "GlassTop"), 18);
  // GlassEnabled is the last value set, whatever the frame says.
  SetBooleanProperty(model, "GlassFrame.Enabled", true);
  EXPECT_FALSE(BooleanProperty(glass, "GlassEnabled"));
  // The rules see the frame's margins through the component.
  EXPECT_EQ(glass.PropertyText("GlassLeft"), "6");
}

TEST_F(VistaGlassTest, FormWithTagOneKeepsItsGlassOff) {
  TPoolTemplate& form = Load("0", GlassPage(1, "True"));
  EXPECT_FALSE(BooleanProperty(form.Form().Form(), "GlassFrame.Enabled"));
  SetProperty(Control(form, "Glass"), "GlassEnabled", "False");
  SetProperty(Control(form, "Glass"), "GlassEnabled", "True");
  EXPECT_FALSE(BooleanProperty(form.Form().Form(), "GlassFrame.Enabled"));
  EXPECT_FALSE(form.State(Control(form, "First")).DoubleBuffered);
  // Its own value is kept and read back all the same.
  EXPECT_TRUE(BooleanProperty(Control(form, "Glass"), "GlassEnabled"));
}

// With composition on, the glass the component switches on is the composited frame's; the
// glass state the runtime reports follows it.
TEST_F(VistaGlassTest, GlassStateFollowsTheCompositionState) {
  TPoolTemplate& form = Load("0", GlassPage(0, "False"));
  SetProperty(Control(form, "Glass"), "GlassTop", "30");
  SetProperty(Control(form, "Glass"), "GlassEnabled", "True");
  fake.system_info.composition = true;
  EXPECT_TRUE(IsGlassActive(ctx, display, form.Form().Form(), false));
  fake.system_info.composition = false;
  EXPECT_FALSE(IsGlassActive(ctx, display, form.Form().Form(), false));
  SetProperty(Control(form, "Glass"), "GlassEnabled", "False");
  fake.system_info.composition = true;
  EXPECT_FALSE(IsGlassActive(ctx, display, form.Form().Form(), false));
}

}  // namespace
}  // namespace qex
