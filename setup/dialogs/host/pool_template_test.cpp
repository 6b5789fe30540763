/*
 * Drives the host form the way its view does: a test writes the new value into the component model
 * or the ControlState, calls the matching event method, and then checks variables, focus, window
 * moves or launches recorded by the fixture's fakes. The form tests share one dialog text, which
 * is loaded and prepared anew for each test. The last group needs no form and checks the link
 * functions directly with tables of inputs and expected results.
 */
#include "setup/dialogs/host/pool_template.h"

#include "setup/dialogs/host/html_links.h"
#include "setup/dialogs/runtime/testing/dialog_runtime_fixture.h"

namespace qex {
namespace {

// Where a control has a Hint, it is the name of the variable the tests read back. The TabOrder
// values 0 to 3 form the chain Code1, Code2, Serial, Owner that the focus tests follow. No events
// are named here; tests that need a particular handler set it as a property.
constexpr char kValues[] = R"(object Values: TPoolTemplate
  ClientWidth = 400
  ClientHeight = 300
  object Small: TRzRadioButton
    Hint = 'SMALL'
  end
  object Large: TRzRadioButton
    Hint = 'LARGE'
  end
  object Loose: TRzRadioButton
  end
  object Colours: TListBox
    Hint = 'COLOURS'
    Items.Strings = ('Red' 'Green' 'Blue')
  end
  object Code1: TEdit
    Hint = 'CODE1'
    MaxLength = 4
    TabOrder = 0
  end
  object Code2: TEdit
    Hint = 'CODE2'
    TabOrder = 1
  end
  object Notes: TMemo
    Hint = 'NOTES'
  end
  object RichNotes: TRichEdit
    Hint = 'RICHNOTES'
  end
  object Serial: TMaskEdit
    Hint = 'SERIAL'
    EditMask = '>AAAA-AAAA;1;_'
    TabOrder = 2
  end
  object Owner: TEdit
    TabOrder = 3
  end
  object Level: TTrackBar
    Hint = 'LEVEL'
  end
  object Viewer: THTMLViewer
  end
end)";

class HostFormTest : public DialogRuntimeTest {
 protected:
  // Loading and preparing use the same dialog name, "0". The caller gets a reference and does not
  // own the form.
  TPoolTemplate& Prepared() {
    TPoolTemplate& form = Load("0", kValues);
    runtime.PrepareDialog("0");
    return form;
  }
};

TEST_F(HostFormTest, ValueHandlersWriteTheBoundVariables) {
  TPoolTemplate& form = Prepared();
  TDialogComponent& large = Control(form, "Large");
  // The value goes into the model before the click, which is the order the view keeps; the handler
  // reads the model and not the event.
  SetBooleanProperty(large, "Checked", true);
  form.Click(large);
  EXPECT_EQ(Var("LARGE"), "TRUE");
  // Clicking one radio button also writes FALSE for the unchecked one, so both variables are up to
  // date after a single click.
  EXPECT_EQ(Var("SMALL"), "FALSE");

  TDialogComponent& colours = Control(form, "Colours");
  // Flags run parallel to the items, so the first and third pick Red and Blue. In the variable
  // each selected item is followed by its own line-break token, the last one too.
  form.State(colours).Selected = {true, false, true};
  form.Click(colours);
  EXPECT_EQ(Var("COLOURS"), "Red$NEWLINE$Blue$NEWLINE$");

  TDialogComponent& notes = Control(form, "Notes");
  notes.SetStringsProperty("Lines", {"one", "two"});
  form.Change(notes);
  // A memo puts the token only between lines, so unlike the list box it has none at the end.
  EXPECT_EQ(Var("NOTES"), "one$NEWLINE$two");
  // A rich edit's lines as text: every line with its line break.
  TDialogComponent& rich_notes = Control(form, "RichNotes");
  rich_notes.SetStringsProperty("Lines", {"one", "two"});
  form.Change(rich_notes);
  EXPECT_EQ(Var("RICHNOTES"), "one$NEWLINE$two$NEWLINE$");

  TDialogComponent& level = Control(form, "Level");
  SetIntegerProperty(level, "Position", 7);
  form.Change(level);
  EXPECT_EQ(Var("LEVEL"), "7");
}

TEST_F(HostFormTest, AFullEditMovesTheFocusOn) {
  TPoolTemplate& form = Prepared();
  TDialogComponent& code = Control(form, "Code1");
  // Three characters are below the MaxLength of 4, so the focus stays where it is. The fourth
  // character fills the edit and moves it to Code2, the next in tab order.
  SetProperty(code, "Text", "123");
  form.Change(code);
  EXPECT_TRUE(display.focused.empty());
  SetProperty(code, "Text", "1234");
  form.Change(code);
  EXPECT_EQ(display.focused, std::vector<std::string>{"Code2"});
  // The change that moves the focus also stores the value.
  EXPECT_EQ(Var("CODE1"), "1234");
}

TEST_F(HostFormTest, AMaskEditMovesTheFocusOnOnceNoPositionIsLeft) {
  TPoolTemplate& form = Prepared();
  TDialogComponent& serial = Control(form, "Serial");
  // The view selects the position the next key fills; past the last one nothing is selected.
  form.State(serial).TextSelected = true;
  form.KeyUp(serial, 'A');
  EXPECT_TRUE(display.focused.empty());
  form.State(serial).TextSelected = false;
  form.KeyUp(serial, 'H');
  // Serial has TabOrder 2, so the focus goes on to Owner with 3. The earlier key moved nothing
  // because a position was still selected, and the list therefore holds one name.
  EXPECT_EQ(display.focused, std::vector<std::string>{"Owner"});
  // The text stored is the text read back through the mask, as the view gives it.
  SetProperty(serial, "Text", "ABCD-EFGH");
  form.Change(serial);
  EXPECT_EQ(Var("SERIAL"), "ABCD-EFGH");
}

TEST_F(HostFormTest, APressOnTheGlassMovesTheWindowWhereTheDialogAsksForIt) {
  TPoolTemplate& form = Prepared();
  TDialogComponent& model = form.Form().Form();
  for (const char* margin :
       {"GlassFrame.Left", "GlassFrame.Top", "GlassFrame.Right", "GlassFrame.Bottom"}) {
    SetIntegerProperty(model, margin, 10);
  }
  // The client area is 400 by 300 with margins of 10, so y = 5 lies in the top margin, y = 295 in
  // the bottom one (from 290 on), and (200, 150) in neither. The "no glass frame" row keeps the
  // sheet flag on to show that Enabled decides first. The last row is on the glass but has no
  // handler, so the press is not taken.
  const struct {
    const char* name;
    bool bound;
    bool glass;
    bool sheet;
    bool composition;
    int x;
    int y;
    bool moves;
  } kCases[] = {
      {"the top margin", true, true, false, true, 200, 5, true},
      {"the bottom margin without composition", true, true, false, false, 200, 295, true},
      {"inside the margins", true, true, false, true, 200, 150, false},
      {"a sheet of glass", true, true, true, true, 200, 150, true},
      {"no glass frame", true, false, true, true, 200, 5, false},
      {"a dialog that names no handler", false, true, false, true, 200, 5, false},
  };
  FakeDialogWindow& window = WindowOf(form);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    SetProperty(model, "OnMouseDown", c.bound ? "FormMouseDown" : "");
    SetBooleanProperty(model, "GlassFrame.Enabled", c.glass);
    SetBooleanProperty(model, "GlassFrame.SheetOfGlass", c.sheet);
    fake.system_info.composition = c.composition;
    // All cases share one window and its counter keeps growing, so each case compares the
    // difference.
    const int moves = window.moves;
    EXPECT_EQ(form.MouseDown(model, c.x, c.y), c.moves);
    EXPECT_EQ(window.moves - moves, c.moves ? 1 : 0);
  }
  // A control on the glass that names the handler moves the window too.
  TDialogComponent& owner = Control(form, "Owner");
  // The last case left the frame enabled, the sheet off and the form's own handler unbound, so a
  // press here can be taken only through Owner's handler. The point is still in the form's client
  // area, so x = 5 is in the left margin.
  SetProperty(owner, "OnMouseDown", "FormMouseDown");
  EXPECT_TRUE(form.MouseDown(owner, 5, 150));
  EXPECT_FALSE(form.MouseDown(owner, 200, 150));
}

TEST_F(HostFormTest, HandlersLeaveVariablesAloneWhileControlsUpdate) {
  TPoolTemplate& form = Prepared();
  // Stands for the time when the runtime itself is filling the controls; changes made then must
  // not be written back.
  runtime.ControlsUpdating = true;
  SetProperty(Control(form, "Code2"), "Text", "x");
  form.Change(Control(form, "Code2"));
  // Checks that the variable does not exist at all, since an empty value would also mean that the
  // handler had written.
  EXPECT_FALSE(VariableExists(ctx.VariableStore, "CODE2"));
}

TEST_F(HostFormTest, Timer1RunsAgainWhateverTheRefreshDoes) {
  TPoolTemplate& form = Prepared();
  int refreshes = 0;
  // Counts the call before throwing, which shows that the refresh was reached and that the
  // exception did not leave the timer method.
  runtime.UpdateProgressDialog = [&] {
    ++refreshes;
    throw Exception("no progress");
  };
  form.Timer1Timer();
  // WorkerActive is still false, so the tick returns before the refresh.
  EXPECT_EQ(refreshes, 0);
  ctx.WorkerActive = true;
  form.Timer1Timer();
  EXPECT_EQ(refreshes, 1);
  // Checked after the tick that threw, the case in which a plain assignment at the end of the
  // refresh could be skipped.
  EXPECT_TRUE(form.Timer1Enabled);
}

TEST_F(HostFormTest, ClosingIsRefusedUnlessTheRuntimeHidTheForm) {
  TPoolTemplate& form = Prepared();
  // An arbitrary value that shows which handle is restored: the one in the context, not the form's
  // own window.
  ctx.DialogWindowHandle = 77;
  EXPECT_FALSE(form.FormCloseQuery());
  EXPECT_EQ(display.restored, std::vector<platform::WindowHandle>{77});
  form.HiddenByRuntime = true;
  EXPECT_TRUE(form.FormCloseQuery());
  EXPECT_FALSE(form.FormCanResize());
}

TEST_F(HostFormTest, GlassMarginsAreDraggableOnEverySide) {
  TPoolTemplate& form = Prepared();
  TDialogComponent& model = form.Form().Form();
  // The frame is not enabled yet, so even a corner point does not count as glass.
  EXPECT_FALSE(form.OnGlass(1, 1));
  SetBooleanProperty(model, "GlassFrame.Enabled", true);
  for (const char* margin :
       {"GlassFrame.Left", "GlassFrame.Top", "GlassFrame.Right", "GlassFrame.Bottom"}) {
    SetIntegerProperty(model, margin, 10);
  }
  // One point for each side, left, top, right and bottom. With margins of 10, the right one starts
  // at x = 390 and the bottom one at y = 290.
  const std::pair<int, int> on_glass[] = {{5, 150}, {200, 5}, {395, 150}, {200, 295}};
  for (const auto& [x, y] : on_glass) EXPECT_TRUE(form.OnGlass(x, y)) << x << "," << y;
  EXPECT_FALSE(form.OnGlass(200, 150));
  // 144 dpi is one and a half times the usual 96, so a margin of 10 becomes 15, and 5 becomes 7.5,
  // which is rounded up to 8. The top margin is set to 5 to bring out that rounding.
  fake.system_info.screen_dpi = 144;
  SetIntegerProperty(model, "GlassFrame.Top", 5);
  form.FormShow();
  EXPECT_EQ(IntegerProperty(model, "GlassFrame.Top"), 8);
  EXPECT_EQ(IntegerProperty(model, "GlassFrame.Left"), 15);
  // A second show must leave the margins alone; scaling again would turn 8 into 12.
  form.FormShow();
  EXPECT_EQ(IntegerProperty(model, "GlassFrame.Top"), 8);
}

TEST_F(HostFormTest, AboutBoxAddsTheMemorialLineWithAllModifiers) {
  TPoolTemplate& form = Prepared();
  // The first box is shown with no keys held and serves as the baseline for the second one.
  form.ShowAbout();
  // The codes of Shift, Ctrl and Alt; all three must be down together.
  fake.ui.keys_down = {0x10, 0x11, 0x12};
  form.ShowAbout();
  const auto& boxes = fake.message_boxes.shown;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(
      (boxes[0].caption + ": " + boxes[0].text).starts_with("Kestrova Wizard: Kestrova Wizard"));
  EXPECT_GT(boxes[1].text.size(), boxes[0].text.size());
  // The memorial form follows the box with the memorial line only.
  EXPECT_EQ(display.memorials, std::vector<platform::WindowHandle>{form.Window().Handle()});
  // An information box over the dialog.
  EXPECT_EQ(boxes[0].style, 0x40u);
  EXPECT_EQ(boxes[0].owner, form.Window().Handle());
}

TEST_F(HostFormTest, LinksOfTheHtmlView) {
  TPoolTemplate& form = Prepared();
  TDialogComponent& viewer = Control(form, "Viewer");
  SetProperty(viewer, "OnHotSpotClick", "htmlLite1HotSpotClick");
  // Relative links are resolved against the folder of this document, here C:\support.
  form.State(viewer).Document = "C:\\support\\index.htm";
  // The question mark separates the program from its parameters, so "/quiet" is passed on and is
  // not part of the file name.
  EXPECT_TRUE(form.HotSpotClick(viewer, "tools\\setup.exe?/quiet"));
  EXPECT_TRUE(form.HotSpotClick(viewer, "ding.WAV"));
  EXPECT_TRUE(form.HotSpotClick(viewer, "mailto:help@example.com"));
  // False hands the link back to the viewer. That holds for ordinary pages and for ftp links, and
  // neither starts anything here.
  EXPECT_FALSE(form.HotSpotClick(viewer, "page2.htm"));
  EXPECT_FALSE(form.HotSpotClick(viewer, "ftp://example.com/file"));
  // The program starts shown, its path quoted, not waited for; a link goes to the shell.
  const auto launches = fake.program_launcher.Launches();
  // Five links give only two launches: the sound goes to the display, and the last two are left to
  // the viewer.
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0].kind, "user");
  EXPECT_EQ(launches[0].file, "\"C:\\support\\tools\\setup.exe\" /quiet");
  EXPECT_EQ(launches[0].user, "");
  EXPECT_EQ(launches[0].show_code, platform::kShowNormal);
  EXPECT_FALSE(launches[0].wait);
  EXPECT_EQ(launches[1].kind, "shell");
  EXPECT_EQ(launches[1].file, "mailto:help@example.com");
  EXPECT_TRUE(launches[1].show);
  EXPECT_FALSE(launches[1].wait);
  EXPECT_EQ(display.sounds, std::vector<std::string>{"C:\\support\\ding.WAV"});
}

TEST_F(HostFormTest, MetaRefreshLoadsTheTargetWhenTheDocumentStayed) {
  fake.file_system.files["C:\\support\\next page.htm"] = "<html><TITLE>Next</TITLE></html>";
  TPoolTemplate& form = Prepared();
  TDialogComponent& viewer = Control(form, "Viewer");
  SetProperty(viewer, "OnMetaRefresh", "htmlLite1MetaRefresh");
  form.State(viewer).Document = "C:\\support\\index.htm";
  // "%2F" decodes to a slash, so the target would be one level above the document's folder. It is
  // refused and the timer stays off.
  form.MetaRefresh(viewer, 3, "..%2Fsecret.htm");
  EXPECT_FALSE(form.MetaTimerEnabled);
  form.MetaRefresh(viewer, 3, "next%20page.htm");
  EXPECT_TRUE(form.MetaTimerEnabled);
  // The delay arrives in seconds and the timer counts in milliseconds.
  EXPECT_EQ(form.MetaTimerInterval, 3000);
  // The tick is called directly, without waiting. The viewer still shows index.htm, the document
  // noted at the request, so the target is loaded.
  form.MetaTimerTimer();
  EXPECT_FALSE(form.MetaTimerEnabled);
  EXPECT_EQ(form.State(viewer).Document, "C:\\support\\next page.htm");
  // The title is found although the page writes its tag in capitals.
  EXPECT_EQ(TextProperty(form.Form().Form(), "Caption"), "Next");
}

TEST(HtmlLinksTest, FileUrlToPath) {
  // The "file:" prefix is recognised in either letter case, "C|" becomes "C:" and slashes become
  // backslashes. "a%2541" turns into "a%41" and is not decoded further. A cut-off escape stays as
  // it is, and an invalid one such as "%zz" also stops the valid "%41" after it from being
  // decoded.
  const std::pair<const char*, const char*> cases[] = {
      {"file:///C|/Program%20Files/a.htm", "C:\\Program Files\\a.htm"},
      {"FILE://server/share", "server\\share"},
      {"a%2541", "a%41"},  // decoded once
      {"%41b", "%41b"},    // an escape in front ends the decoding
      {"ab%4", "ab%4"},
      {"a%zz%41", "a%zz%41"},
      {"plain.htm", "plain.htm"},
  };
  for (const auto& [url, path] : cases) EXPECT_EQ(FileUrlToPath(url), path) << url;
}

TEST(HtmlLinksTest, MetaRefreshStaysInTheSupportFolder) {
  // Targets below the folder are accepted, subfolders included. In the encoded row, the first ".."
  // only undoes "sub" and the second one leaves the folder, so the path has to be decoded before
  // it is judged. Absolute, rooted and empty targets give no result.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"next.htm", "C:\\s\\next.htm"},
      {"sub/next.htm", "C:\\s\\sub\\next.htm"},
      {"../up.htm", std::nullopt},
      {"sub%2F..%2F..%2Fup.htm", std::nullopt},
      {"file:///C|/Windows/x.htm", std::nullopt},
      {"\\Windows\\x.htm", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [url, target] : cases)
    EXPECT_EQ(MetaRefreshTarget("C:\\s\\", url), target) << url;
}

TEST(HtmlLinksTest, ClassifiesLinks) {
  struct Case {
    const char* link;
    HotSpotAction::Kind kind;
    const char* path;
    const char* parameters;
  };
  // Parameters start after a space or a question mark, and the extension is matched in either
  // letter case. Relative names are placed in the document's folder, while full paths are kept. An
  // http link goes to the shell but an https link is left to the viewer, and links left to it
  // carry neither path nor parameters.
  const Case cases[] = {
      {"run.exe /a b", HotSpotAction::kStartProgram, "C:\\doc\\run.exe", "/a b"},
      {"C:\\x\\run.EXE?go", HotSpotAction::kStartProgram, "C:\\x\\run.EXE", "go"},
      {"file:///D|/snd.wav", HotSpotAction::kPlaySound, "D:\\snd.wav", ""},
      {"http://example.com", HotSpotAction::kOpenWithShell, "http://example.com", ""},
      {"https://example.com", HotSpotAction::kLeaveToViewer, "", ""},
      {"other.htm?x", HotSpotAction::kLeaveToViewer, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const HotSpotAction action = ClassifyHotSpot(c.link, "C:\\doc\\index.htm");
    EXPECT_EQ(action.Action, c.kind);
    EXPECT_EQ(action.Path, c.path);
    EXPECT_EQ(action.Parameters, c.parameters);
  }
}

}  // namespace
}  // namespace qex
