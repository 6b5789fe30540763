/*
 * Checks property texts through whole dialogs built from the text form in kControls, and
 * NarrowText, PropertyValueText and FloatText directly as well. The first test reads values of
 * many kinds, the second covers number formatting, and the last writes texts through
 * SetPropertyText and reads them back. A refused write must also leave the old text in place.
 */
#include "setup/dialogs/forms/property_text.h"

#include <gtest/gtest.h>

#include "setup/dialogs/forms/testing/dialog_test_support.h"

namespace qex {
namespace {

// Several values are written differently from the text expected of them: the anchors are out of
// order, alclient and label1click are in the wrong case, and the colours are plain numbers. The
// suffixes c and s mark currency and single values. #8364 is the euro sign, beyond the 0-255 that
// narrowing keeps.
constexpr char kControls[] = R"(object F: TForm
  object Edit1: TEdit
    Tag = -7
    Anchors = [akBottom, akTop, akLeft]
    Align = alclient
    Color = 14073769
    Font.Color = 255
    Font.Charset = RUSSIAN_CHARSET
    Font.Style = []
    Cursor = crHandPoint
    PasswordChar = '*'
    Text = 'caf'#233
    Ratio = 1.5
    Price = 2.25c
    Single = 0.5s
    Wide = 'x'#8364
    Nothing = nil
    Data = {0AFF}
  end
  object Label1: TLabel
    FocusControl = Edit1
    Color = clWhite
    OnClick = label1click
  end
end)";

TEST(PropertyTextTest, TextOfEveryKind) {
  const auto form = DialogFromText(kControls);
  struct Case {
    std::string component;
    std::string property;
    std::string text;
  };
  // ReadOnly, Visible, CharCase and the label's font are absent from kControls, so those rows
  // check what is read for a property that the dialog does not store. Color 14073769 has no name
  // and comes out in hex, whereas Font.Color 255 becomes clRed.
  const Case cases[] = {
      {"Edit1", "Tag", "-7"},
      {"Edit1", "Anchors", "[akLeft,akTop,akBottom]"},
      {"Edit1", "Align", "alClient"},
      {"Edit1", "Color", "$00D6BFA9"},
      {"Edit1", "Font.Color", "clRed"},
      {"Edit1", "Font.Charset", "RUSSIAN_CHARSET"},
      {"Edit1", "Font.Style", "[]"},
      {"Edit1", "Cursor", "crHandPoint"},
      {"Edit1", "PasswordChar", "*"},
      {"Edit1", "Text", "caf\xE9"},
      {"Edit1", "Ratio", "1.5"},
      {"Edit1", "Price", "2.25"},
      {"Edit1", "Single", "0.5"},
      {"Edit1", "Wide", "x?"},
      {"Edit1", "Nothing", ""},
      {"Edit1", "Data", "0AFF"},
      {"Edit1", "ReadOnly", "False"},
      {"Edit1", "Visible", "True"},
      {"Edit1", "CharCase", "ecNormal"},
      {"Label1", "FocusControl", "Edit1"},
      {"Label1", "Color", "clWhite"},
      {"Label1", "OnClick", "Label1Click"},
      {"Label1", "Font.Height", "-11"},
      {"Label1", "Font.Name", "MS Sans Serif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component + "." + c.property);
    EXPECT_EQ(form->FindComponent(c.component)->PropertyText(c.property), c.text);
  }

  FormValue utf8 = EmptyValue(TValueType::vaUTF8String);
  // In order: a two-byte character below 256, the euro sign, a character that takes two UTF-16
  // units, an exclamation mark and a stray byte that is not valid UTF-8.
  utf8.text = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80!\xFF";
  EXPECT_EQ(NarrowText(utf8),
            "\xE9??"
            "?!?");
  const PropertyType char_type{PropertyKind::kChar, "Char"};
  // NUL and the space lie below 33, so both show as codes, one stored as a string and the other as
  // an integer.
  EXPECT_EQ(PropertyValueText(char_type, StringValue(std::string(1, '\0'))), "#0");
  EXPECT_EQ(PropertyValueText(char_type, IntegerValue(32)), "#32");
}

TEST(PropertyTextTest, FloatText) {
  // The exponent form starts below 0.0001, so that value stays plain while 1e-5 does not. The last
  // row has 18 digits and is rounded to 15.
  const std::pair<double, std::string> cases[] = {
      {1.5, "1.5"},
      {0.1, "0.1"},
      {-2, "-2"},
      {1e20, "1E20"},
      {1e-5, "1E-5"},
      {0.0001, "0.0001"},
      {123456789012345678.0, "1.23456789012346E17"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatText(value), text);
}

TEST(PropertyTextTest, SettingFromTextAcceptsWhatThePropertyTakes) {
  struct Case {
    std::string component;
    std::string property;
    std::string input;
    std::string text;  // after the write; empty with `refused`
    bool refused;
  };
  // The text read back may differ from the input: "$10" becomes 16, and "$00FF0000" becomes clBlue
  // because blue is the high byte of the three. 2147483647 is the largest 32-bit integer, and one
  // more is refused. "Nobody" is a well-formed identifier that ParsePropertyText accepts, so its
  // refusal comes from SetPropertyText, which is used with the whole form.
  const Case cases[] = {
      {"Edit1", "Tag", "12", "12", false},
      {"Edit1", "Tag", "-5", "-5", false},
      {"Edit1", "Tag", "$10", "16", false},
      {"Edit1", "MaxLength", "2147483647", "2147483647", false},
      {"Edit1", "Tag", "2147483648", "", true},
      {"Edit1", "Tag", "1.5", "", true},
      {"Edit1", "Tag", "", "", true},
      {"Edit1", "Tag", " 1", "", true},
      {"Edit1", "Enabled", "true", "True", false},
      {"Edit1", "Enabled", "FALSE", "False", false},
      {"Edit1", "Enabled", "yes", "", true},
      {"Edit1", "Enabled", "1", "", true},
      {"Edit1", "Align", "ALTOP", "alTop", false},
      {"Edit1", "Align", "alMiddle", "", true},
      {"Edit1", "Anchors", "[akRight, akleft]", "[akLeft,akRight]", false},
      {"Edit1", "Anchors", "[]", "[]", false},
      {"Edit1", "Anchors", "akLeft", "", true},
      {"Edit1", "Anchors", "[akFoo]", "", true},
      {"Edit1", "Color", "clred", "clRed", false},
      {"Edit1", "Color", "$00FF0000", "clBlue", false},
      {"Edit1", "Color", "$00123456", "$00123456", false},
      {"Edit1", "Color", "16777215", "clWhite", false},
      {"Edit1", "Color", "blue", "", true},
      {"Edit1", "PasswordChar", "#42", "*", false},
      {"Edit1", "PasswordChar", "#7", "#7", false},
      {"Edit1", "PasswordChar", "ab", "", true},
      {"Edit1", "PasswordChar", "#300", "", true},
      {"Edit1", "Text", " any text, also 'quoted' ", " any text, also 'quoted' ", false},
      {"Edit1", "Ratio", "2.5E3", "2500", false},
      {"Edit1", "Ratio", "2.5x", "", true},
      {"Edit1", "OnChange", "edit1change", "Edit1Change", false},
      {"Edit1", "OnChange", "", "", false},
      {"Edit1", "OnChange", "Nope", "", true},
      {"Label1", "FocusControl", "", "", false},
      {"Label1", "FocusControl", "Label1", "Label1", false},
      {"Label1", "FocusControl", "Nobody", "", true},
      {"Edit1", "Name", "Other", "", true},
      {"Edit1", "Font", "(TFont)", "", true},
      {"Edit1", "Data", "0AFF", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property + " := " + c.input);
    // Each case gets a fresh dialog, so an earlier write cannot influence a later row.
    const auto form = DialogFromText(kControls);
    TDialogComponent& component = *form->FindComponent(c.component);
    if (c.refused) {
      // The text is taken before the failing call to show that a refusal changes nothing.
      const std::optional<std::string> before = component.PropertyText(c.property);
      EXPECT_THROW(component.SetPropertyText(c.property, c.input), EPropertyError);
      EXPECT_EQ(component.PropertyText(c.property), before);
    } else {
      component.SetPropertyText(c.property, c.input);
      EXPECT_EQ(component.PropertyText(c.property), c.text);
    }
  }
}

}  // namespace
}  // namespace qex
