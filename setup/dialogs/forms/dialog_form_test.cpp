/*
 * Checks the dialog model from definition text to property values, mostly on one sample dialog
 * that is parsed anew for each test. The cases follow the model's life: the tree and its lookups,
 * stored and default values, defaults of the registered classes, refused input with its offsets,
 * changes from text, and loading from a fake file system. Definitions are written as text and
 * turned into a model or file bytes by the test support helpers, so the real reader runs on them.
 */
#include "setup/dialogs/forms/dialog_form.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/dialogs/forms/dialog_file.h"
#include "setup/dialogs/forms/property_text.h"
#include "setup/dialogs/forms/testing/dialog_test_support.h"
#include "setup/text/comma_text.h"

namespace qex {
namespace {

// The sample mixes in what the tests rely on: a root class that differs from the host form's,
// "tbitbtn" and "formshow" in lower case, a child position, and HotTrack and FrameColor, which the
// check box's schema does not describe.
constexpr char kWelcome[] = R"(object Welcome: TForm1
  Caption = 'Welcome'
  ClientWidth = 462
  OnShow = formshow
  object Panel1: TPanel
    object CheckBox1: TRzCheckBox [3]
      Caption = 'I agree'
      HotTrack = True
      FrameColor = clRed
    end
  end
  object NextButton: tbitbtn
    Caption = '&Next >'
    Enabled = False
    Tag = 1
    OnClick = BitBtn1Click
  end
  object Edit1: TEdit
    Hint = 'TARGETDIR'
  end
  object ListBox1: TListBox
    Items.Strings = (
      'one'
      'two')
  end
  object Glass: TVistaGlass
  end
  object Back: TAeroBackButton
  end
end)";

TEST(DialogFormTest, ComponentsInFileOrderWithTheirParents) {
  const auto form = DialogFromText(kWelcome);
  std::vector<std::string> names;
  for (const auto& component : form->Components()) names.push_back(component->Name());
  // CheckBox1 comes second because it lies inside Panel1, and a container's contents precede its
  // next sibling.
  EXPECT_EQ(names, (std::vector<std::string>{"Panel1", "CheckBox1", "NextButton", "Edit1",
                                             "ListBox1", "Glass", "Back"}));
  TDialogComponent* panel = form->FindComponent("PANEL1");
  TDialogComponent* check = form->FindComponent("checkbox1");
  ASSERT_TRUE(panel && check);
  EXPECT_EQ(check->Parent(), panel);
  EXPECT_EQ(panel->Parent(), &form->Form());
  EXPECT_EQ(form->Form().Parent(), nullptr);
  // Seven components less CheckBox1, which belongs to Panel1, leaves six directly on the form.
  EXPECT_EQ(form->Form().Children().size(), 6u);
  EXPECT_EQ(check->ChildPos(), 3);
  EXPECT_FALSE(panel->ChildPos().has_value());
  EXPECT_EQ(form->FindComponent("Nobody"), nullptr);
  // The root is read into the host form: its class and name in the file are not used.
  EXPECT_EQ(form->Form().ClassName(), "TPoolTemplate");
  EXPECT_EQ(form->Form().Name(), "");

  const TDialogComponent* next = form->FindComponent("NextButton");
  EXPECT_EQ(next->ClassName(), "TBitBtn");
  EXPECT_TRUE(next->InheritsFrom("TButton"));
  EXPECT_TRUE(form->FindComponent("Back")->InheritsFrom("taeropngbutton"));
  EXPECT_FALSE(form->FindComponent("Edit1")->InheritsFrom("TButton"));
  EXPECT_EQ(next->EventHandler("OnClick"), "BitBtn1Click");
  EXPECT_EQ(next->EventHandler("OnEnter"), "");
  // The file says "formshow"; the handler comes back in its published spelling.
  EXPECT_EQ(form->Form().EventHandler("OnShow"), "FormShow");
  EXPECT_EQ(form->FindComponent("ListBox1")->StringsProperty("items"),
            (std::vector<std::string>{"one", "two"}));
}

TEST(DialogFormTest, PropertyTextOfStoredAndDefaultValues) {
  const auto form = DialogFromText(kWelcome);
  struct Case {
    std::string component;  // empty: the form
    std::string property;
    std::string text;
  };
  // Rows whose property is absent from the sample expect the schema's default, such as Enabled
  // reading True on CheckBox1 but the stored False on NextButton.
  const Case cases[] = {
      {"", "Caption", "Welcome"},
      {"", "BorderStyle", "bsSizeable"},
      {"", "Name", ""},
      {"CheckBox1", "Checked", "False"},
      {"CheckBox1", "State", "cbUnchecked"},
      {"CheckBox1", "Enabled", "True"},
      {"CheckBox1", "Caption", "I agree"},
      // Properties the schema does not know are kept with the type their tag gives.
      {"CheckBox1", "HotTrack", "True"},
      {"CheckBox1", "FrameColor", "clRed"},
      {"NextButton", "Enabled", "False"},
      {"NextButton", "Tag", "1"},
      {"NextButton", "Kind", "bkCustom"},
      {"NextButton", "Name", "NextButton"},
      {"NextButton", "Font", "(TFont)"},
      {"NextButton", "Font.Style", "[]"},
      {"Edit1", "TabOrder", "-1"},
      {"Edit1", "Color", "clWindow"},
      {"Edit1", "MaxLength", "0"},
      {"Edit1", "ReadOnly", "False"},
      {"Edit1", "Text", ""},
      {"Edit1", "Hint", "TARGETDIR"},
      {"Edit1", "Anchors", "[akLeft,akTop]"},
      {"ListBox1", "Items", "(TStrings)"},
      {"Panel1", "Color", "clBtnFace"},
      {"Glass", "GlassEnabled", "False"},
      {"Back", "Width", "36"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component + "." + c.property);
    const TDialogComponent* component =
        c.component.empty() ? &form->Form() : form->FindComponent(c.component);
    ASSERT_NE(component, nullptr);
    // Compares the optional itself, so a missing property fails this row instead of being
    // dereferenced.
    EXPECT_EQ(component->PropertyText(c.property), c.text);
  }
  const TDialogComponent* check = form->FindComponent("CheckBox1");
  EXPECT_FALSE(check->PropertyText("NoSuchProperty").has_value());
  EXPECT_TRUE(check->IsStored("caption"));
  // Enabled reads as True in the table above, yet it counts as not stored because that is only the
  // default.
  EXPECT_FALSE(check->IsStored("Enabled"));
  const std::vector<std::string> published = check->PublishedPropertyNames();
  // The last two names come from the dialog file, not from the schema.
  for (const char* name : {"Checked", "Enabled", "Tag", "Name", "HotTrack", "FrameColor"}) {
    EXPECT_NE(std::find(published.begin(), published.end(), name), published.end()) << name;
  }
  // Dotted names such as Font.Style can be read but must not be listed.
  for (const std::string& name : published) EXPECT_EQ(name.find('.'), std::string::npos) << name;
}

TEST(DialogFormTest, EveryRegisteredClassLoadsWithItsDefaults) {
  // Fixed counts, so adding or removing a registered class or a handler means updating this test.
  EXPECT_EQ(RegisteredClasses().size(), 44u);
  EXPECT_EQ(PoolTemplateHandlers().size(), 45u);
  std::string text = "object F: TForm\n";
  for (const ClassSchema* schema : RegisteredClasses()) {
    // Each component is named after its class with a 1 appended, which keeps the names unique.
    text += std::string("object ") + schema->name + "1: " + schema->name + "\nend\n";
  }
  // This class is found by name but is not among the registered control classes, so the dialog
  // holds 44 + 1 = 45 components.
  text += "object Designer: trfdesigner\nend\nend";
  const auto form = DialogFromText(text);
  ASSERT_EQ(form->Components().size(), 45u);
  EXPECT_EQ(form->FindComponent("Designer")->ClassName(), "TRFDesigner");
  // Reading a property as text parses its default first, so a default that does not fit its own
  // type makes the test fail here. Names come from the schema, so nested ones are covered too.
  const auto check_defaults = [](const TDialogComponent& component) {
    for (const PropertySchema* property : PublishedProperties(component.Schema())) {
      SCOPED_TRACE(component.ClassName() + "." + property->name);
      EXPECT_TRUE(component.PropertyText(property->name).has_value());
    }
  };
  check_defaults(form->Form());
  for (const auto& component : form->Components()) check_defaults(*component);
}

TEST(DialogFormTest, RefusedDefinitionsNameTheOffset) {
  struct Case {
    std::string body;
    std::string at;  // what the reported offset points at
    std::string message;
  };
  // Each row breaks one rule of the model: class, name, or the kind of a stored value. The message
  // is only a fragment of the full text, and the second field is what must stand at the reported
  // offset.
  const Case cases[] = {
      {"object X: TFoo\nend", "TFoo", "expected a registered class, found \"TFoo\""},
      {"object A: TEdit\nend\nobject a: TLabel\nend", "a", "new component name, found \"a\""},
      {"object A: TEdit\n Enabled = 'yes'\nend", "Enabled",
       "expected True or False for TEdit.Enabled, found vaString"},
      {"object A: TEdit\n Align = alMiddle\nend", "Align",
       "identifier of TAlign for TEdit.Align, found vaIdent 'alMiddle'"},
      {"object A: TButton\n OnClick = NoSuchHandler\nend", "OnClick",
       "name of a handler of the dialog form"},
      {"object A: TEdit\n Anchors = [akLeft, akFoo]\nend", "Anchors", "a set of TAnchors"},
      {"object A: TEdit\n Name = 'B'\nend", "Name", "the name stands in the component's header"},
      {"object A: TEdit\n Font = 3\nend", "Font", "dotted names"},
      {"object A: TEdit\n Tag = 'x'\nend", "Tag", "an integer"},
      {"object A: TEdit\n PasswordChar = 'ab'\nend", "PasswordChar", "one character"},
      {"object A: TListBox\n Items.Strings = (1)\nend", "Items.Strings", "a list of strings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::string file = DialogFile("object F: TForm\n" + c.body + "\nend");
    try {
      // The result is dropped because this call has to throw; returning at all is the failure.
      TDialogForm::FromStream(ReadFormResource(file));
      ADD_FAILURE() << "accepted";
    } catch (const EFormStreamError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      // The offset points at the length byte in front of a name, so one is added to reach its
      // first character. For the repeated "a" this also proves that the offset has moved past the
      // class name to the component name.
      EXPECT_EQ(file.substr(error.offset() + 1, c.at.size()), c.at) << error.what();
    }
  }
}

TEST(DialogFormTest, SettingPropertiesFromText) {
  const auto form = DialogFromText(kWelcome);
  std::vector<std::string> changes;
  // Records the order of the reports; a change that is not reported leaves no entry.
  form->OnPropertyChanged = [&](TDialogComponent& component, const std::string& property) {
    changes.push_back(component.Name() + "." + property);
  };
  TDialogComponent& check = *form->FindComponent("CheckBox1");
  EXPECT_TRUE(check.SetPropertyText("checked", "True"));
  // State followed Checked without being set itself.
  EXPECT_EQ(check.PropertyText("State"), "cbChecked");
  EXPECT_FALSE(check.SetPropertyText("Checked", "true"));  // same text: no change
  EXPECT_TRUE(check.SetPropertyText("State", "cbGrayed"));
  // Grey counts as not checked, so Checked falls back from True to False.
  EXPECT_EQ(check.PropertyText("Checked"), "False");
  // Two entries for three calls: the repeated "true" is not reported, and neither is the partner
  // property that moved along.
  EXPECT_EQ(changes, (std::vector<std::string>{"CheckBox1.Checked", "CheckBox1.State"}));

  TDialogComponent& edit = *form->FindComponent("Edit1");
  EXPECT_THROW(edit.SetPropertyText("NoSuch", "1"), EPropertyError);
  EXPECT_THROW(edit.SetPropertyText("PopupMenu", "Nobody"), EPropertyError);
  // Any component of the dialog will do, even a list box for a menu property, and the text keeps
  // the case it was given in.
  EXPECT_TRUE(edit.SetPropertyText("PopupMenu", "listbox1"));
  EXPECT_EQ(edit.PropertyText("PopupMenu"), "listbox1");
  // A property that only the file added takes text of its stored kind.
  EXPECT_TRUE(check.SetPropertyText("HotTrack", "False"));
  // The type was taken from the stored True, so only a boolean text fits.
  EXPECT_THROW(check.SetPropertyText("HotTrack", "maybe"), EPropertyError);
  // FrameColor was stored as an identifier, so another identifier is accepted.
  EXPECT_TRUE(check.SetPropertyText("FrameColor", "clBlue"));
}

TEST(DialogFormTest, LoadingADialogAndItsRulesFile) {
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  const std::string wzd = "C:\\setup\\welcome.wzd";
  fake.file_system.files[wzd] = DialogFile(kWelcome);
  // The dialog file exists but its rules file does not yet, and that alone must stop the load.
  EXPECT_THROW(LoadDialogDefinition(ctx, wzd), EFOpenError);
  // Uses CR LF, a lone CR, a lone LF and a last line without an end, which makes four rules. The
  // comma inside the second one must survive the trip through comma text.
  fake.file_system.files[wzd + ".qexf"] = "rule one\r\nrule, two\rthree\nlast";
  const auto form = LoadDialogDefinition(ctx, wzd);
  EXPECT_EQ(FromCommaText(form->RulesText),
            (std::vector<std::string>{"rule one", "rule, two", "three", "last"}));
  EXPECT_EQ(form->FindComponent("NextButton")->PropertyText("Enabled"), "False");
  EXPECT_THROW(LoadDialogDefinition(ctx, "C:\\setup\\missing.wzd"), EFOpenError);
  // The rules file is still in place, so the error can only come from parsing the definition.
  fake.file_system.files[wzd] = "not a dialog";
  EXPECT_THROW(LoadDialogDefinition(ctx, wzd), EFormStreamError);

  EXPECT_EQ(RulesTextFromFile(""), "");
  // The blank line stays as an item of its own, while the final CR LF ends "b" and adds no fourth
  // item.
  EXPECT_EQ(FromCommaText(RulesTextFromFile("a\r\n\r\nb\r\n")),
            (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
}  // namespace qex
