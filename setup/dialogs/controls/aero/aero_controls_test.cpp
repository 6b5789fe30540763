// The Aero controls on the portable side: the glass rules of their buffering and background,
// and the glow label's bounds and bold fallback.
#include "setup/dialogs/controls/aero/aero_controls.h"

#include "setup/dialogs/controls/aero/on_glass.h"
#include "setup/dialogs/runtime/testing/dialog_runtime_fixture.h"

namespace qex {
namespace {

// A page whose glass is a band along its bottom (from y 160), with controls on the band, on a
// panel on the band, and above it.
constexpr char kGlassPage[] = R"(object Page: TPoolTemplate
  ClientWidth = 300
  ClientHeight = 200
  GlassFrame.Enabled = True
  GlassFrame.Bottom = 40
  object OnGlass: TAeroPngButton
    Left = 10
    Top = 165
    Width = 28
    Height = 28
  end
  object OffGlass: TAeroPngButton
    Left = 10
    Top = 10
    Width = 28
    Height = 28
  end
  object Image: TAeroPngImage
    Left = 50
    Top = 165
  end
  object Band: TPanel
    Left = 100
    Top = 160
    Width = 100
    Height = 40
    object InPanel: TAeroPngButton
      Left = 4
      Top = 4
      Width = 28
      Height = 28
    end
    object PanelLabel: TLabel
      Left = 40
      Top = 4
      Width = 50
      Height = 16
    end
  end
  object GlassLabel: TLabel
    Left = 50
    Top = 170
    Width = 40
    Height = 16
  end
  object Tinted: TLabel
    Left = 50
    Top = 184
    Width = 40
    Height = 16
    Color = clRed
    ParentColor = False
  end
  object Heading: TLabel
    Left = 50
    Top = 10
    Width = 40
    Height = 16
  end
  object Next: TAeroButton
    Left = 220
    Top = 165
    Width = 75
    Height = 25
  end
end)";

using AeroControlsTest = DialogRuntimeTest;

// Loading the page is the whole action here, as the buttons' buffering is set while the file is
// read. A button on glass goes unbuffered only in the case with composition and visual styles both
// on, while OffGlass is buffered in all three.
TEST_F(AeroControlsTest, AeroButtonsAreBufferedOffGlassAsTheFileIsRead) {
  const struct {
    bool composition;
    bool themes;
    bool on_glass_buffered;
    bool off_glass_buffered;
  } kCases[] = {
      {true, true, false, true},
      {false, true, true, true},
      {true, false, true, true},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(std::string("composition ") + (test.composition ? "on" : "off") + ", themes " +
                 (test.themes ? "on" : "off"));
    // Both settings must be in place before Load, because Loaded takes the glass facts from the
    // runtime at that moment and the test triggers no later update.
    fake.system_info.composition = test.composition;
    display.themes = test.themes;
    TPoolTemplate& form = Load("0", kGlassPage);
    EXPECT_EQ(form.State(Control(form, "OnGlass")).DoubleBuffered, test.on_glass_buffered);
    EXPECT_EQ(form.State(Control(form, "Next")).DoubleBuffered, test.on_glass_buffered);
    // The panel starts at y 160 and the button at 4 within it, so it lies at 164, inside the band.
    // For buffering, a panel in between does not take a button off the glass.
    EXPECT_EQ(form.State(Control(form, "InPanel")).DoubleBuffered, test.on_glass_buffered);
    EXPECT_EQ(form.State(Control(form, "OffGlass")).DoubleBuffered, test.off_glass_buffered);
  }
}

// The glass facts are passed in rather than read from the runtime, so one loaded page serves every
// case. Without composition a PNG control placed directly on glass takes the caption colour that
// matches the window's activity. With composition it shows its parent's background, but only if
// its direct parent is double buffered: the form for OnGlass, the panel for InPanel.
TEST_F(AeroControlsTest, PngControlsEraseAsTheirPlaceOnGlassAndTheFormSay) {
  using E = GlassErase;
  const GlassFacts kPlain{.vista = true, .themes = true, .composition = false};
  const GlassFacts kComposited{.vista = true, .themes = true, .composition = true};
  const struct {
    const char* name;
    const char* control;
    GlassFacts facts;
    bool active;
    bool form_buffered;
    bool panel_buffered;
    // Sets GlassFrame.SheetOfGlass, which makes the whole client area glass: OffGlass, at y 10 and
    // far above the band at 160, then erases like a control on the band.
    bool sheet;
    GlassErase erase;
  } kCases[] = {
      {"on glass, active", "OnGlass", kPlain, true, false, false, false, E::kActiveCaption},
      {"on glass, inactive", "OnGlass", kPlain, false, false, false, false, E::kInactiveCaption},
      {"image on glass", "Image", kPlain, false, false, false, false, E::kInactiveCaption},
      {"above the band", "OffGlass", kPlain, true, false, false, false, E::kInherited},
      {"on a sheet of glass", "OffGlass", kPlain, true, false, false, true, E::kActiveCaption},
      {"on a panel on glass", "InPanel", kPlain, true, false, false, false, E::kInherited},
      {"without visual styles",
       "OnGlass",
       {true, false, false},
       true,
       false,
       false,
       false,
       E::kInherited},
      {"before Vista", "OnGlass", {false, true, false}, true, false, false, false, E::kInherited},
      {"composited, buffered form", "OnGlass", kComposited, true, true, false, false,
       E::kParentBackground},
      {"composited, unbuffered form", "OnGlass", kComposited, true, false, false, false,
       E::kInherited},
      {"composited, above the band", "OffGlass", kComposited, true, true, false, false,
       E::kInherited},
      {"composited, buffered panel", "InPanel", kComposited, true, false, true, false,
       E::kParentBackground},
      {"composited, unbuffered panel", "InPanel", kComposited, true, true, false, false,
       E::kInherited},
  };
  TPoolTemplate& form = Load("0", kGlassPage);
  TDialogComponent& model = form.Form().Form();
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // The cases share one form, so each writes all four settings, including the false ones;
    // otherwise a value would carry over into the next case. The form's buffering is a property of
    // its model, the panel's is kept in its state.
    form.SetWindowIsActive(test.active);
    SetBooleanProperty(model, "DoubleBuffered", test.form_buffered);
    SetBooleanProperty(model, "GlassFrame.SheetOfGlass", test.sheet);
    form.State(Control(form, "Band")).DoubleBuffered = test.panel_buffered;
    EXPECT_EQ(PngControlErase(form, Control(form, test.control), test.facts), test.erase);
  }
}

// The button lies directly on the form, so the form's buffering decides. Unlike a PNG control, it
// does not turn to a caption colour when composition is off: the erase is then kInherited, even
// though the form is still buffered.
TEST_F(AeroControlsTest, AeroButtonShowsTheParentBackgroundOnGlassOfABufferedParent) {
  TPoolTemplate& form = Load("0", kGlassPage);
  TDialogComponent& model = form.Form().Form();
  TDialogComponent& next = Control(form, "Next");
  const GlassFacts composited{.vista = true, .themes = true, .composition = true};
  SetBooleanProperty(model, "DoubleBuffered", true);
  EXPECT_EQ(AeroButtonErase(form, next, composited), GlassErase::kParentBackground);
  EXPECT_EQ(AeroButtonErase(form, next, {.vista = true, .themes = true, .composition = false}),
            GlassErase::kInherited);
  SetBooleanProperty(model, "DoubleBuffered", false);
  EXPECT_EQ(AeroButtonErase(form, next, composited), GlassErase::kInherited);
}

// Here the colour decides as well as the place. A label qualifies while it follows its parent's
// colour up to the form, so PanelLabel shows the glass through a panel that itself follows the
// form, where a PNG button on that panel would not. Tinted lies on the band too but has
// ParentColor off, and so keeps the inherited erase.
TEST_F(AeroControlsTest, ControlsInTheFormsColourShowItsGlass) {
  using E = GlassErase;
  const GlassFacts kPlain{.vista = true, .themes = true, .composition = false};
  const struct {
    const char* name;
    const char* control;
    GlassFacts facts;
    bool active;
    bool panel_own_colour;
    // Goes to GlassFrame.Enabled. The frame's Bottom stays at 40, so the "glass off" case shows
    // that the margin alone does not make glass.
    bool glass;
    GlassErase erase;
  } kCases[] = {
      {"on glass, active", "GlassLabel", kPlain, true, false, true, E::kActiveCaption},
      {"on glass, inactive", "GlassLabel", kPlain, false, false, true, E::kInactiveCaption},
      {"composited", "GlassLabel", {true, true, true}, true, false, true, E::kParentBackground},
      {"above the band", "Heading", kPlain, true, false, true, E::kInherited},
      {"its own colour", "Tinted", kPlain, true, false, true, E::kInherited},
      {"on a panel in the form's colour", "PanelLabel", kPlain, true, false, true,
       E::kActiveCaption},
      {"on a panel of its own colour", "PanelLabel", kPlain, true, true, true, E::kInherited},
      {"glass off", "GlassLabel", kPlain, true, false, false, E::kInherited},
      {"without visual styles",
       "GlassLabel",
       {true, false, false},
       true,
       false,
       true,
       E::kInherited},
      {"before Vista", "GlassLabel", {false, true, false}, true, false, true, E::kInherited},
  };
  TPoolTemplate& form = Load("0", kGlassPage);
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    form.SetWindowIsActive(test.active);
    // Inverted because ParentColor on means that the panel has no colour of its own. It is written
    // for every case, as the form is shared.
    SetBooleanProperty(Control(form, "Band"), "ParentColor", !test.panel_own_colour);
    SetBooleanProperty(form.Form().Form(), "GlassFrame.Enabled", test.glass);
    EXPECT_EQ(ParentColourOnGlass(form, Control(form, test.control), test.facts), test.erase);
  }
}

// A rule copies the glowing label's bounds into the report label, as a dialog's rules see them.
constexpr char kGlowRules[] = "IF (Glowing.Width <> 0)  THEN  Report.Caption := Glowing.Width;\r\n";

// `plain_style` is pasted unquoted as the Font.Style of Plain, so it must be a set's text such as
// "[]" or "[fsUnderline]". Italic glows without naming a GlowSize and so depends on the default
// size being above zero.
std::string GlowPage(const char* plain_style) {
  return std::string(R"(object Page: TPoolTemplate
  object Glowing: TGlowLabel
    Left = 10
    Top = 200
    Width = 100
    Height = 20
    AutoSize = False
    Caption = 'Glowing'
    Glow = True
    GlowSize = 10
  end
  object Italic: TGlowLabel
    Caption = 'Italic'
    Font.Style = [fsItalic]
    Glow = True
  end
  object Plain: TGlowLabel
    Left = 10
    Top = 230
    Width = 100
    Height = 20
    AutoSize = False
    Caption = 'Plain'
    Font.Style = )") +
         plain_style + R"(
  end
  object Report: TLabel
  end
end)";
}

// The expected values are in the order left, top, width, height, for the short lists in the tests.
struct Bounds {
  int left, top, width, height;
};

// Reads the label's own properties, the same values a dialog's rules read, so the margin has to be
// in them and not just in the drawing.
void ExpectBounds(const TDialogComponent& label, const Bounds& bounds) {
  EXPECT_EQ(IntegerProperty(label, "Left"), bounds.left);
  EXPECT_EQ(IntegerProperty(label, "Top"), bounds.top);
  EXPECT_EQ(IntegerProperty(label, "Width"), bounds.width);
  EXPECT_EQ(IntegerProperty(label, "Height"), bounds.height);
}

TEST_F(AeroControlsTest, GlowingLabelsBoundsCarryTheGlowMargin) {
  TPoolTemplate& form = Load("0", GlowPage("[]"), kGlowRules);
  TDialogComponent& glowing = Control(form, "Glowing");
  // GlowSize 10: Ceil(10/2)+1 = 6 pixels on every side.
  ExpectBounds(glowing, {4, 194, 112, 32});
  ExpectBounds(Control(form, "Plain"), {10, 230, 100, 20});
  // Runs the rule that copies Glowing.Width to the report: 100 + 2 * 6 = 112, so rules see the
  // width with its margin.
  runtime.PrepareDialog("0");
  EXPECT_EQ(TextProperty(Control(form, "Report"), "Caption"), "112");

  // The steps build on each other, so their order matters. Size 4 has margin 3, which moves the
  // left edge from 4 to 7 and cuts the width from 112 to 106. Size 7 is set while the glow is off
  // and changes nothing until Glow returns, when its margin of 5 gives left 5 and width 110. Size
  // 0 removes the margin although Glow is still on.
  const struct {
    const char* property;
    const char* value;
    Bounds bounds;
  } kSteps[] = {
      // The margin added before comes off first.
      {"GlowSize", "4", {7, 197, 106, 26}},  {"Glow", "False", {10, 200, 100, 20}},
      {"GlowSize", "7", {10, 200, 100, 20}}, {"Glow", "True", {5, 195, 110, 30}},
      {"GlowSize", "0", {10, 200, 100, 20}},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(std::string(step.property) + " " + step.value);
    // Nothing else is called before the check: setting the property must itself refit the bounds.
    SetProperty(glowing, step.property, step.value);
    ExpectBounds(glowing, step.bounds);
  }
}

// The fit works on the plain label and adds the margin of 6 afterwards: a text of 40 by 13 gives
// 40 + 12 = 52 by 13 + 12 = 25, with left and top unchanged.
TEST_F(AeroControlsTest, AutoSizedGlowLabelTakesItsTextsSizeAndTheMargin) {
  TPoolTemplate& form = Load("0", GlowPage("[]"));
  TDialogComponent& glowing = Control(form, "Glowing");
  // Without AutoSize the text's size changes nothing.
  FitGlowLabelToText(form, glowing, 40, 13);
  ExpectBounds(glowing, {4, 194, 112, 32});
  SetProperty(glowing, "AutoSize", "True");
  FitGlowLabelToText(form, glowing, 40, 13);
  ExpectBounds(glowing, {4, 194, 52, 25});
  // Right-justified, the plain label keeps its right edge (50).
  SetProperty(glowing, "Alignment", "taRightJustify");
  // Starts from the bounds of the fit before: plain left 10 and width 40. A text 30 wide moves the
  // plain left to 20, and the margin brings it to 14.
  FitGlowLabelToText(form, glowing, 30, 13);
  ExpectBounds(glowing, {14, 194, 42, 25});
}

// Bold is added when the dialog is prepared, not when it is loaded, and goes in front of the
// styles already there. Either missing visual styles or a Windows before version 6 is enough to
// cause it.
TEST_F(AeroControlsTest, OnlyGlowingLabelsTurnBoldWhereGlowCannotBeDrawn) {
  const struct {
    const char* name;
    bool themes;
    int windows_major;
    const char* glowing;
    const char* italic;
  } kCases[] = {
      {"visual styles on Windows 7", true, 6, "[]", "[fsItalic]"},
      {"no visual styles", false, 6, "[fsBold]", "[fsBold,fsItalic]"},
      {"Windows XP", true, 5, "[fsBold]", "[fsBold,fsItalic]"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    display.themes = test.themes;
    fake.system_info.version = platform::OsVersion(test.windows_major, 1);
    // Loaded afresh for each case, since preparing writes the bold into Font.Style and it would
    // stay there for the next case.
    TPoolTemplate& form = Load("0", GlowPage("[fsUnderline]"));
    runtime.PrepareDialog("0");
    EXPECT_EQ(TextProperty(Control(form, "Glowing"), "Font.Style"), test.glowing);
    EXPECT_EQ(TextProperty(Control(form, "Italic"), "Font.Style"), test.italic);
    // Not glowing: its font stays.
    EXPECT_EQ(TextProperty(Control(form, "Plain"), "Font.Style"), "[fsUnderline]");
  }
}

}  // namespace
}  // namespace qex
