/*
 * Prepares the edits and memos of a dialog: picks the text each one opens with, attaches the
 * change handlers and, for memos, loads the readme or licence and opens the read-to-end gate. Two
 * classes serve four control names, with a flag for the mask or rich variant. Their objects are
 * const and shared, so whatever belongs to one control goes into its properties, its state or the
 * form. Later text sources replace earlier ones, so the order of the steps is the order of
 * precedence.
 */
#include "setup/dialogs/controls/edits/edit_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/forms/lines_text.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr int kSupportFileMaxLength = 0x100000;

// The first character of a formatted date or time that is no digit: its separator.
char SeparatorOf(const std::string& formatted, char fallback) {
  // Spaces are skipped along with digits, so "22. 11. 2001" gives '.' and "13:44:55" gives ':'.
  // The fallback serves text with nothing but digits and spaces.
  for (char c : formatted) {
    if ((c < '0' || c > '9') && c != ' ') return c;
  }
  return fallback;
}

// One-line edits; a mask edit keeps its bound value's doubled backslashes.
class EditClass : public ControlClass {
 public:
  explicit EditClass(bool mask) : mask_(mask) {}

  ControlView View() const override { return mask_ ? ControlView::kMaskEdit : ControlView::kEdit; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    SetProperty(c, "OnChange", mask_ ? "MaskEdit1Change" : "Edit1Change");
    if (mask_) SetProperty(c, "OnKeyUp", "MaskEdit1KeyUp");
    EditText(binder, c);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
    if (mask_) SetProperty(c, "OnKeyUp", "");
  }
  void LoadBound(TPoolTemplate&, TDialogComponent& c, const std::string& value) const override {
    SetProperty(c, "Text", value);
  }
  bool ShowsFolderText() const override { return !mask_; }
  bool BufferedOnGlass() const override { return true; }

 private:
  void EditText(ControlBinder& binder, TDialogComponent& c) const {
    DialogRuntime& runtime = binder.Runtime();
    // The lowest source comes first: the remembered text, with the control's own Text handed in
    // beside it. A translated caption replaces it when a language is set, and a bound value
    // replaces both.
    std::string text = binder.Remembered(c.Name(), TextProperty(c, "Text"));
    if (!runtime.Captions.CurrentLanguage.empty()) {
      text = runtime.Captions.GetTranslatedCaption(binder.Form().Hint(), c.Name());
    }
    if (std::optional<std::string> value = binder.BoundValue(c)) {
      text = mask_ ? *value : CollapseDoubleBackslashes(*value);
    }
    // Reached also when a translation or a bound value came out empty, so an empty variable still
    // gives way to the default for the Tag.
    if (text.empty()) {
      static constexpr const char* kDefaults[] = {"$STARTMENU$", "$TARGETDIR$", "$USERNAME$",
                                                  "$USERCOMPANY$"};
      const int tag = Tag(c);
      if (tag >= 1 && tag <= 4) {
        // Tags count from 1 and the array from 0: Tag 3 takes "$USERNAME$". Other tags leave the
        // text empty.
        text = ExpandVariables(binder.Ctx().VariableStore, kDefaults[tag - 1]);
        if (!mask_) text = CollapseDoubleBackslashes(text);
      }
    }
    SetProperty(c, "Text", text);
  }

  bool mask_;
};

// Memos and rich edits: read-only without a bound variable; Tag 1 shows the readme, Tag 2 the
// licence. The first read-only one is hooked: its gate opens once it is read to its end.
class MemoClass : public ControlClass {
 public:
  explicit MemoClass(bool rich) : rich_(rich) {}

  ControlView View() const override { return rich_ ? ControlView::kRichEdit : ControlView::kMemo; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    if (!rich_) binder.GlassBuffering(c);
    RunContext& ctx = binder.Ctx();
    TPoolTemplate& form = binder.Form();
    const std::string first =
        binder.Remembered(c.Name(), JoinLines(c.StringsProperty("Lines"), false));
    c.SetStringsProperty("Lines", SplitLines(first));
    // The Hint decides the mode: an empty one makes the memo read-only, and only an editable memo
    // gets a change handler.
    const bool read_only = HintOf(c).empty();
    SetBooleanProperty(c, "ReadOnly", read_only);
    if (!read_only) SetProperty(c, "OnChange", rich_ ? "RichEdit1Change" : "Memo1Change");
    const int tag = Tag(c);
    // Raised before any text is loaded, to 1,048,576 for a readme or licence; a larger limit set
    // in the dialog stays.
    if ((tag == 1 || tag == 2) && IntegerProperty(c, "MaxLength") < kSupportFileMaxLength) {
      SetIntegerProperty(c, "MaxLength", kSupportFileMaxLength);
    }
    // A bound value replaces the lines whole. Without one, only a read-only memo has the variables
    // in its own lines expanded; an editable one keeps them as written.
    if (std::optional<std::string> value = binder.BoundValue(c)) {
      c.SetStringsProperty("Lines", SplitLines(ExpandNewlines(CollapseDoubleBackslashes(*value))));
    } else if (read_only) {
      c.SetStringsProperty("Lines",
                           SplitLines(ExpandNewlines(ExpandVariables(
                               ctx.VariableStore, JoinLines(c.StringsProperty("Lines"), false)))));
    }
    // Runs after the lines are set, so a support file or its placeholder text takes precedence
    // over them.
    if (tag == 1 || tag == 2) SupportFile(binder, c);
    if (rich_) SetProperty(c, "ScrollBars", "ssBoth");
    // A reference to the form's own pointer, so the assignment below claims the hook for the whole
    // form. Memos and rich edits have one hook each, and later read-only controls of the same kind
    // find it taken.
    TDialogComponent*& hooked = rich_ ? form.HookedRichEdit : form.HookedMemo;
    bool hooked_now = false;
    if (read_only && hooked == nullptr) {
      hooked = &c;
      (rich_ ? form.HookedRichEditName : form.HookedMemoName) = c.Name();
      hooked_now = true;
    }
    // The gate opens at once when the text fits without scrolling down, whatever bars the
    // control was given (a rich edit has both, and hides the one its text does not need).
    const bool needs_scrolling = form.Window().FitMemoScrollBars(c);
    // Must follow the loading of the text, since the fit depends on it, and the raising of
    // MaxLength above, which this value replaces as the mark for read to the end.
    if (hooked_now && !needs_scrolling) SetIntegerProperty(c, "MaxLength", kReadToEndLength);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
  }
  bool BufferedOnGlass() const override { return !rich_; }

 private:
  void SupportFile(ControlBinder& binder, TDialogComponent& c) const {
    RunContext& ctx = binder.Ctx();
    TPoolTemplate& form = binder.Form();
    const SupportFileChoice choice =
        MemoSupportFiles(Tag(c), rich_, binder.Runtime().Captions.CurrentLanguage);
    ControlState& state = form.State(c);
    // The first file that exists ends the search, even if reading it fails: the control is then
    // empty and no later name is tried.
    for (const std::string& name : choice.Files) {
      const std::string path = AddBackslash(binder.Runtime().DialogFolder) + name;
      if (!FileExistsAnsi(*ctx.seams.file_system, path)) continue;
      const std::string bytes = ctx.seams.file_system->ReadFile(path).value_or("");
      if (AsciiLowerCase(name).ends_with(".rtf")) {
        // Rich text goes into the control's state as raw bytes and Lines stays as it was. The
        // plain branch clears RichText, so that no earlier rich text remains beside the new lines.
        state.RichText = bytes;
      } else {
        state.RichText.clear();
        c.SetStringsProperty("Lines", SplitLines(bytes));
      }
      form.StateChanged(c);
      return;
    }
    // No candidate exists, so the control shows the hint that names the files to add.
    state.RichText.clear();
    c.SetStringsProperty("Lines", SplitLines(choice.Placeholder));
    form.StateChanged(c);
  }

  bool rich_;
};

// The registry keeps the addresses of these objects, so they need static storage.
const EditClass kEditClass{false};
const EditClass kMaskEditClass{true};
const MemoClass kMemoClass{false};
const MemoClass kRichEditClass{true};

}  // namespace

// Any tag but 1 means the licence. With Tag 1 and language "1033" a memo tries readme.1033.txt,
// then readme.txt. A rich edit tries both .rtf names first, so a readme.rtf without a language
// comes before readme.1033.txt.
SupportFileChoice MemoSupportFiles(int tag, bool rich, const std::string& language) {
  const std::string base = tag == 1 ? "readme" : "license";
  // Ends in a dot because the language and extension are appended directly: "Add a readme."
  // becomes "Add a readme.1033.txt or readme.txt file...".
  const std::string article = tag == 1 ? "Add a readme." : "Add a license.";
  SupportFileChoice choice;
  if (rich) {
    choice.Files = {base + "." + language + ".rtf", base + ".rtf", base + "." + language + ".txt",
                    base + ".txt"};
    choice.Placeholder = article + language + ".rtf or " + base + ".rtf, or " + base + "." +
                         language + ".txt or " + base +
                         ".txt file to your project as a support file/creative to display it "
                         "here.";
  } else {
    choice.Files = {base + "." + language + ".txt", base + ".txt"};
    choice.Placeholder = article + language + ".txt or " + base +
                         ".txt file to your project as a support file/creative to display it "
                         "here.";
  }
  return choice;
}

EditMask EditMaskOf(platform::Locale& locale, const TDialogComponent& mask_edit) {
  // The sample only has to yield formatted text; its digits are skipped when the separators are
  // looked for.
  const platform::LocalTime sample{2001, 11, 22, 13, 44, 55, 0};
  return EditMask(TextProperty(mask_edit, "EditMask"), SeparatorOf(locale.ShortDate(sample), '/'),
                  SeparatorOf(locale.LongTime(sample), ':'));
}

void DeclareEditControls(ControlClassTable& table) {
  table.Declare("TEdit", kEditClass);
  table.Declare("TMaskEdit", kMaskEditClass);
  table.Declare("TMemo", kMemoClass);
  table.Declare("TRichEdit", kRichEditClass);
}

}  // namespace qex
