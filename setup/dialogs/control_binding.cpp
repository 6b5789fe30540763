/*
 * Fills a dialog's controls from script variables, captions and support files, and attaches or
 * detaches their event handlers by name. PrepareDialog runs a Binder over the form: it fixes the
 * target's existing folder, sets up the controls and then the form, refreshes labels and rules,
 * and finally replays change and click events for trees and check lists. UnprepareDialog empties
 * handler names and releases the memo hooks. The remaining functions refresh parts of a dialog
 * after a folder or variable has changed. ControlsUpdating is raised while controls are being
 * written, and changes to a ControlState are followed by StateChanged.
 */
#include "setup/dialogs/control_binding.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/control_access.h"
#include "setup/dialogs/dialog_rules.h"
#include "setup/dialogs/dialog_runtime.h"
#include "setup/dialogs/feature_tree.h"
#include "setup/dialogs/target_folders.h"
#include "setup/system/file_checks.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"
#include "setup/variables/wizard_title.h"

namespace qex {

namespace {

constexpr char kFormDesignerName[] = "cmpFormDesigner";
constexpr int kSupportFileMaxLength = 0x100000;
constexpr int kSmartShapeLineColor = 0xD6BFA9;
constexpr int kSmartShapeClassicColor = 0xDFDFDF;

// Sets ControlsUpdating for the lifetime of the scope and puts back what it was, also when the
// binding raises.
class UpdatingScope {
 public:
  // The flag's final value comes from the caller and is not read here. Prepare and UnprepareDialog
  // pass false, so the flag ends up down whatever it was; LoadBoundControls passes the current
  // flag, which is evaluated before the body raises it, so a call made during an update does not
  // end that update.
  UpdatingScope(DialogRuntime& runtime, bool restore_to)
      : runtime_(runtime), restore_to_(restore_to) {
    runtime_.ControlsUpdating = true;
  }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;
  ~UpdatingScope() { runtime_.ControlsUpdating = restore_to_; }

 private:
  DialogRuntime& runtime_;
  bool restore_to_;
};

// The value of the variable a control is bound to; nullopt without a Hint or when the variable
// is undefined.
std::optional<std::string> BoundValue(RunContext& ctx, const TDialogComponent& control) {
  const std::string hint = HintOf(control);
  // The look-up with the marker comes first to tell an undefined variable from an empty one. A
  // defined but empty variable still counts as a value and yields an empty text, while nullopt
  // lets the callers leave the designed content alone.
  if (hint.empty() || GetExpandedVariableOrMarker(ctx, hint) == kUndefinedMarker) {
    return std::nullopt;
  }
  return GetExpandedVariable(ctx, hint);
}

std::string ColorText(int color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "$";
  // Eight digits from the highest four bits down, with leading zeros kept: 0xD6BFA9 becomes
  // "$00D6BFA9".
  for (int shift = 28; shift >= 0; shift -= 4) text += kHex[(color >> shift) & 0xF];
  return text;
}

// Whole numbers only, as the track bar's position needs them.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so the end pointer is checked as
  // well: "12" gives 12, but "12 ", "1.5" and "+12" give nullopt, and so does a number too large
  // for an int. A leading minus is accepted.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

class Binder {
 public:
  Binder(DialogRuntime& runtime, TPoolTemplate& form)
      : runtime_(runtime), ctx_(runtime.ctx), form_(form), model_(form.Form()) {}

  void Prepare() {
    // Must come before the walk: the folder, file and drive controls with Tag 1 take their
    // location from this value.
    target_existing_ = DeepestExistingFolder(
        ctx_, CollapseDoubleBackslashes(GetExpandedVariable(ctx_, "$TARGETDIR$")));
    {
      UpdatingScope updating(runtime_, false);
      for (TDialogComponent* control : WorkList(model_)) PrepareControl(*control);
      UpdateFeatureInfoLabels(form_);
      ApplyDialogRules(ctx_, model_);
    }
    // The scope above has ended, so these handlers run with ControlsUpdating down and after the
    // whole form is filled. The list holds tree views and check list boxes in walk order;
    // ClickCheck is limited to the check lists that were given an OnClickCheck handler, by the
    // same condition.
    for (TDialogComponent* control : after_) {
      if (control->InheritsFrom("TTreeView")) {
        form_.Change(*control);
      } else {
        form_.Click(*control);
        if (Tag(*control) == 1 || !HintOf(*control).empty()) form_.ClickCheck(*control);
      }
    }
  }

  // Collects the pointers before anything is changed, so AddSmartShape can add a component during
  // the walk without disturbing the iteration; the new shape is first met by the next walk. The
  // form comes last, after its controls. UnprepareDialog uses the same list.
  static std::vector<TDialogComponent*> WorkList(TDialogForm& model) {
    std::vector<TDialogComponent*> list;
    for (const auto& control : model.Components()) {
      if (!SameTextAscii(control->Name(), kFormDesignerName)) list.push_back(control.get());
    }
    list.push_back(&model.Form());
    return list;
  }

 private:
  bool Is(const TDialogComponent& control, std::string_view class_name) {
    return control.InheritsFrom(class_name);
  }

  void GlassBuffering(TDialogComponent& control) {
    SetBooleanProperty(control, "DoubleBuffered",
                       IsGlassActive(ctx_, runtime_.display, model_.Form(), false));
  }

  std::string Remembered(const std::string& control_name, const std::string& text) {
    runtime_.Captions.RememberOriginalCaption(form_.Hint(), control_name, text);
    return runtime_.Captions.GetOriginalCaption(form_.Hint(), control_name);
  }

  std::string CaptionHandling(const std::string& control_name, const std::string& text) {
    const std::string first = Remembered(control_name, text);
    if (!runtime_.Captions.CurrentLanguage.empty()) {
      return ExpandVariables(ctx_,
                             runtime_.Captions.GetTranslatedCaption(form_.Hint(), control_name));
    }
    return ExpandVariables(ctx_, first);
  }

  void Caption(TDialogComponent& control) {
    if (!control.HasProperty("Caption")) return;
    SetProperty(control, "Caption",
                CaptionHandling(control.Name(), TextProperty(control, "Caption")));
  }

  void ItemsHandling(TDialogComponent& control) {
    const std::string text =
        CaptionHandling(control.Name(), JoinLines(control.StringsProperty("Items"), false));
    std::vector<std::string> items = SplitLines(text);
    // Going from the back keeps the indexes still to be visited valid after an erase: "A", "", "B"
    // becomes "A", "B".
    for (size_t i = items.size(); i-- > 0;) {
      if (items[i].empty()) items.erase(items.begin() + static_cast<ptrdiff_t>(i));
    }
    control.SetStringsProperty("Items", items);
  }

  bool Exists(const std::string& folder) {
    return DirectoryExistsAnsi(*ctx_.seams.file_system, folder);
  }

  void SetLocation(TDialogComponent& control, const std::string& location) {
    form_.State(control).Location = location;
    form_.StateChanged(control);
  }

  // Folder controls: the bound existing folder, or on Tag 1 the target's existing part (or,
  // with `parent_too`, its parent).
  void FolderControl(TDialogComponent& control, bool parent_too) {
    GlassBuffering(control);
    if (std::optional<std::string> value = BoundValue(ctx_, control); value && Exists(*value)) {
      SetLocation(control, *value);
    }
    // Tag 1 is handled after the bound variable, so the target's folder (or its parent, where
    // permitted) wins over the bound one when it exists; otherwise the bound location stays.
    if (Tag(control) != 1) return;
    if (Exists(target_existing_)) {
      SetLocation(control, target_existing_);
    } else if (parent_too) {
      // The trailing backslash is removed first, because the folder part of "C:\App\Sub\" is that
      // same path, while "C:\App\Sub" gives "C:\App\".
      const std::string parent = ExtractFilePath(RemoveBackslash(target_existing_));
      if (Exists(parent)) SetLocation(control, parent);
    }
  }

  void PrepareForm(TDialogComponent& form) {
    std::string caption = CaptionHandling(form_.Hint(), TextProperty(form, "Caption"));
    const std::string suffix = GetWizardTitleSuffix();
    // TitleFlag takes the suffix out of the caption; otherwise it is added only when not found, so
    // a caption that already carries it does not get it twice.
    if (ctx_.TitleFlag) {
      const size_t at = caption.find(suffix);
      if (at != std::string::npos) caption.erase(at, suffix.size());
    } else if (caption.find(suffix) == std::string::npos) {
      caption += suffix;
    }
    SetProperty(form, "Caption", caption);
    if (!BooleanProperty(form, "GlassFrame.Enabled")) return;
    const bool composition = ctx_.seams.system_info->DwmCompositionEnabled().value_or(false);
    if (IsGlassActive(ctx_, runtime_.display, form, true) && !composition) {
      // The change to bsSizeable also keeps this from repeating: a second preparation no longer
      // finds bsSingle, so the 10 pixels are not added again.
      if (TextProperty(form, "BorderStyle") == "bsSingle" &&
          IntegerProperty(form, "GlassFrame.Top") > 0) {
        // The resize that widens the frame is the form's own; later ones stay refused.
        SetProperty(form, "BorderStyle", "bsSizeable");
        SetIntegerProperty(form, "Width", IntegerProperty(form, "Width") + 10);
        SetIntegerProperty(form, "Height", IntegerProperty(form, "Height") + 10);
      }
      if (!form_.GlassExtended) ScaleGlassMargins(form_);
      AddSmartShape(kSmartShapeLineColor);
    }
    if (IsPreVistaWindows(ctx_) || !runtime_.display.ThemesActive()) {
      if (TextProperty(form, "Color") == "clWhite") SetProperty(form, "Color", "clBtnFace");
      AddSmartShape(kSmartShapeClassicColor);
    }
  }

  void AddSmartShape(int color) {
    const int top = IntegerProperty(model_.Form(), "GlassFrame.Top");
    // Both callers may be reached in one preparation; the first shape made stays, so the line
    // colour wins over the classic one. A top of 0 means there is no glass strip to underline.
    if (form_.SmartShape != nullptr || top == 0) return;
    TDialogComponent& shape = model_.AddComponent("TShape", "QuibSmartShape");
    SetIntegerProperty(shape, "Top", top);
    SetIntegerProperty(shape, "Left", 0);
    SetIntegerProperty(shape, "Width", IntegerProperty(model_.Form(), "ClientWidth"));
    SetIntegerProperty(shape, "Height", 1);
    SetProperty(shape, "Pen.Color", ColorText(color));
    SetProperty(shape, "Brush.Color", ColorText(color));
    form_.SmartShape = &shape;
  }

  void ProgressPosition(TDialogComponent& control, std::string_view property) {
    const std::string text = GetExpandedVariable(ctx_, "$PROGRESS$");
    // Without a progress text the control keeps its position. Other text becomes a number from 0
    // to 100: "40" gives 40, "150" gives 100, "-5" gives 0, and text that is not a whole number
    // gives 100.
    if (text.empty()) return;
    int position = 100;
    if (std::optional<int> number = WholeNumber(text)) {
      position = std::clamp(*number, 0, 100);
    }
    SetIntegerProperty(control, property, position);
  }

  void SupportFile(TDialogComponent& control, bool rich) {
    const SupportFileChoice choice =
        MemoSupportFiles(Tag(control), rich, runtime_.Captions.CurrentLanguage);
    ControlState& state = form_.State(control);
    // The first file that exists ends the search, even when reading it fails, which shows as empty
    // text. An RTF file goes unparsed into RichText and leaves Lines alone; for plain text
    // RichText is cleared first, so that an RTF shown earlier does not linger.
    for (const std::string& name : choice.Files) {
      const std::string path = AddBackslash(runtime_.DialogFolder) + name;
      if (!FileExistsAnsi(*ctx_.seams.file_system, path)) continue;
      const std::string bytes = ctx_.seams.file_system->ReadFile(path).value_or("");
      if (AsciiLowerCase(name).ends_with(".rtf")) {
        state.RichText = bytes;
      } else {
        state.RichText.clear();
        control.SetStringsProperty("Lines", SplitLines(bytes));
      }
      form_.StateChanged(control);
      return;
    }
    state.RichText.clear();
    control.SetStringsProperty("Lines", SplitLines(choice.Placeholder));
    form_.StateChanged(control);
  }

  // Shows the first existing support file in an HTML viewer or Flash frame, else the text.
  bool ShowSupportDocument(TDialogComponent& control, const std::vector<std::string>& files,
                           const std::string& placeholder) {
    ControlState& state = form_.State(control);
    state.Document.clear();
    state.DocumentText = placeholder;
    for (const std::string& name : files) {
      const std::string path = AddBackslash(runtime_.DialogFolder) + name;
      if (FileExistsAnsi(*ctx_.seams.file_system, path)) {
        state.Document = path;
        state.DocumentText.clear();
        break;
      }
    }
    state.Playing = !state.Document.empty();
    form_.StateChanged(control);
    return !state.Document.empty();
  }

  void MemoLike(TDialogComponent& control, bool rich) {
    const std::string first =
        Remembered(control.Name(), JoinLines(control.StringsProperty("Lines"), false));
    control.SetStringsProperty("Lines", SplitLines(first));
    // The Hint decides the role: a control bound to a variable can be edited and reports changes,
    // one without a Hint just displays text. Below, the sources override each other in order:
    // designed lines, the variable or the expanded lines, then a support file for Tag 1 or 2.
    const bool read_only = HintOf(control).empty();
    SetBooleanProperty(control, "ReadOnly", read_only);
    if (!read_only) SetProperty(control, "OnChange", rich ? "RichEdit1Change" : "Memo1Change");
    const int tag = Tag(control);
    if ((tag == 1 || tag == 2) && IntegerProperty(control, "MaxLength") < kSupportFileMaxLength) {
      SetIntegerProperty(control, "MaxLength", kSupportFileMaxLength);
    }
    // When a bound variable is undefined neither branch runs: the control is editable, and the
    // designed lines stay with their references unexpanded.
    if (std::optional<std::string> value = BoundValue(ctx_, control)) {
      control.SetStringsProperty("Lines",
                                 SplitLines(ExpandNewlines(CollapseDoubleBackslashes(*value))));
    } else if (read_only) {
      control.SetStringsProperty(
          "Lines", SplitLines(ExpandNewlines(
                       ExpandVariables(ctx_, JoinLines(control.StringsProperty("Lines"), false)))));
    }
    if (tag == 1 || tag == 2) SupportFile(control, rich);
    if (rich) SetProperty(control, "ScrollBars", "ssBoth");
    // A reference to the form's own slot, so one path serves both kinds. Just the first read-only
    // memo and the first read-only rich edit take a slot; later ones do not get the read-to-end
    // limit. UnprepareDialog empties the slot, so that the next preparation can hook a control
    // again.
    TDialogComponent*& hooked = rich ? form_.HookedRichEdit : form_.HookedMemo;
    bool hooked_now = false;
    if (read_only && hooked == nullptr) {
      hooked = &control;
      (rich ? form_.HookedRichEditName : form_.HookedMemoName) = control.Name();
      hooked_now = true;
    }
    // The gate opens at once only when the fitted text needs no vertical scrolling.
    const bool vertical_bar = form_.Window().FitMemoScrollBars(control);
    if (hooked_now && !vertical_bar) SetIntegerProperty(control, "MaxLength", kReadToEndLength);
  }

  void EditText(TDialogComponent& control, bool mask) {
    std::string text = Remembered(control.Name(), TextProperty(control, "Text"));
    if (!runtime_.Captions.CurrentLanguage.empty()) {
      text = runtime_.Captions.GetTranslatedCaption(form_.Hint(), control.Name());
    }
    if (std::optional<std::string> value = BoundValue(ctx_, control)) {
      text = mask ? *value : CollapseDoubleBackslashes(*value);
    }
    // A bound variable that is defined but empty also ends up here. Tag 2, for example, picks
    // entry 1 and so shows the expanded $TARGETDIR$; tags outside 1 to 4 leave the field empty.
    if (text.empty()) {
      static constexpr const char* kDefaults[] = {"$STARTMENU$", "$TARGETDIR$", "$USERNAME$",
                                                  "$USERCOMPANY$"};
      const int tag = Tag(control);
      if (tag >= 1 && tag <= 4) {
        text = ExpandVariables(ctx_, kDefaults[tag - 1]);
        if (!mask) text = CollapseDoubleBackslashes(text);
      }
    }
    SetProperty(control, "Text", text);
  }

  void TreeView(TDialogComponent& control) {
    GlassBuffering(control);
    SetProperty(control, "OnChange", "TreeView1Change");
    SetBooleanProperty(control, "ReadOnly", true);
    ControlState& state = form_.State(control);
    // The designed nodes are parsed and expanded when the control is not yet in the form's set.
    // The expanded text replaces the original in the state, so later preparations keep the values
    // the references had the first time.
    if (!nodes_read_.contains(&control)) {
      const std::optional<FormValue> data = control.PropertyValue("Items.Data");
      if (data && !data->text.empty()) state.Nodes = ReadTreeNodes(data->text);
      ExpandNodes(state.Nodes);
      nodes_read_.insert(&control);
    }
    if (Tag(control) == 1) {
      // The feature tree shows the component table (images from the view's feature images).
      state.Nodes = FillComponentTree(ctx_);
      SetProperty(control, "OnMouseUp", "TreeView1MouseUp");
      SetProperty(control, "OnKeyUp", "TreeView1KeyUp");
      state.SelectedNode.clear();
      if (!state.Nodes.empty()) state.SelectedNode.push_back(0);
    }
    form_.StateChanged(control);
    after_.push_back(&control);
  }

  void ExpandNodes(std::vector<TreeNodeItem>& nodes) {
    for (TreeNodeItem& node : nodes) {
      node.Text = ExpandVariables(ctx_, node.Text);
      ExpandNodes(node.Children);
    }
  }

  void PrepareControl(TDialogComponent& c);

  DialogRuntime& runtime_;
  RunContext& ctx_;
  TPoolTemplate& form_;
  TDialogForm& model_;
  std::string target_existing_;
  std::vector<TDialogComponent*> after_;
  // Refers to the form's set, so the record outlasts this object. It is initialised through form_,
  // which therefore has to be declared above it.
  std::set<const TDialogComponent*>& nodes_read_ = form_.ExpandedTrees;
};

// The tests are not exclusive: InheritsFrom also matches ancestors, so one control can pass
// several blocks, and a later block overrides the properties set by an earlier one. Keep the
// blocks for derived classes below those for their base.
void Binder::PrepareControl(TDialogComponent& c) {
  if (&c == &model_.Form()) return PrepareForm(c);
  RunContext& ctx = ctx_;
  if (Is(c, "TFileListBox")) {
    GlassBuffering(c);
    SetProperty(c, "OnChange", "FileListBox1Change");
    if (std::optional<std::string> value = BoundValue(ctx, c)) {
      const std::string folder = ExtractFilePath(*value);
      if (Exists(folder)) SetLocation(c, folder);
    }
    if (Tag(c) == 1 && Exists(target_existing_)) SetLocation(c, target_existing_);
  }
  if (Is(c, "TPTShellList")) {
    SetProperty(c, "OnChange", "PTShellList1Change");
    SetProperty(c, "OnFolderChanged", "PTShellList1FolderChanged");
    FolderControl(c, false);
  }
  if (Is(c, "TDirectoryListBox")) {
    SetProperty(c, "OnChange", "DirectoryListBox1Change");
    FolderControl(c, true);
  }
  if (Is(c, "TPTShellTree")) {
    SetProperty(c, "OnChange", "PTShellTree1Change");
    FolderControl(c, true);
  }
  if (Is(c, "TDriveComboBox")) {
    GlassBuffering(c);
    SetProperty(c, "OnChange", "DriveComboBox1Change");
    // The drive is the first character: "D:\Data" gives "D:\". The check for empty text is needed
    // because an empty value would give ":\".
    if (std::optional<std::string> value = BoundValue(ctx, c); value && !value->empty()) {
      const std::string root = value->substr(0, 1) + ":\\";
      if (Exists(root)) SetLocation(c, root);
    }
    if (Tag(c) == 1 && !target_existing_.empty()) {
      SetLocation(c, target_existing_.substr(0, 1) + ":\\");
    }
  }
  if (Is(c, "TPTShellCombo")) {
    SetProperty(c, "OnChange", "PTShellCombo1Change");
    FolderControl(c, false);
  }
  if (Is(c, "TLabel")) {
    SetProperty(c, "OnClick", "Label1Click");
    Caption(c);
  }
  if (Is(c, "TGlowLabel")) {
    Caption(c);
    if (Tag(c) == 1) SetProperty(c, "Caption", GetExpandedVariable(ctx, "$PROGRESSTEXT$"));
    if (!runtime_.display.ThemesActive() || IsPreVistaWindows(ctx)) {
      SetProperty(c, "Font.Style", "[fsBold]");
    }
  }
  if (Is(c, "TPanel") || Is(c, "TGroupBox")) {
    GlassBuffering(c);
    Caption(c);
  }
  if (Is(c, "TStaticText")) {
    GlassBuffering(c);
    Caption(c);
    if (Tag(c) == 1) SetProperty(c, "Caption", GetExpandedVariable(ctx, "$PROGRESSTEXT$"));
  }
  if (Is(c, "TProgressBar") && Tag(c) == 1) ProgressPosition(c, "Position");
  if (Is(c, "TGauge") && Tag(c) == 1 && VariableExists(ctx, "PROGRESS")) {
    ProgressPosition(c, "Progress");
  }
  if (Is(c, "TTrackBar")) {
    SetProperty(c, "OnChange", "TrackBar1Change");
    if (std::optional<std::string> value = BoundValue(ctx, c)) {
      const std::optional<int> position = WholeNumber(*value);
      // A bound value such as "2.5", or an empty one, raises here. That ends the preparation with
      // the later controls and the form not set up, while UpdatingScope still lowers the flag.
      if (!position) {
        throw Exception("'" + *value + "' is not a valid integer value");
      }
      SetIntegerProperty(c, "Position", *position);
    }
  }
  if (Is(c, "TButton")) {
    if (!Is(c, "TAeroButton")) GlassBuffering(c);
    SetProperty(c, "OnClick", "Button1Click");
    Caption(c);
  }
  // For a button that also descends from TButton, the block above has already set Button1Click and
  // the caption; these lines then swap in the more specific handler, so they must stay below it.
  if (Is(c, "TAeroButton")) SetProperty(c, "OnClick", "AeroButton1Click");
  if (Is(c, "TAeroBackButton")) SetProperty(c, "OnClick", "AeroBackButton1Click");
  if (Is(c, "TAeroPngButton")) SetProperty(c, "OnClick", "AeroPngButton1Click");
  if (Is(c, "TRzBmpButton")) {
    GlassBuffering(c);
    SetProperty(c, "OnClick", "Button1Click");
    Caption(c);
  }
  if (Is(c, "TTabSheet")) {
    GlassBuffering(c);
    Caption(c);
  }
  if (Is(c, "TSpeedButton")) {
    SetProperty(c, "OnClick", "SpeedButton1Click");
    Caption(c);
  }
  if (Is(c, "TBitBtn")) SetProperty(c, "OnClick", "BitBtn1Click");
  if (Is(c, "TImage")) {
    SetProperty(c, "OnClick", "Image1Click");
    // The picture's variable is named after the control, not by the Hint: for Image1 it is
    // $Image1$. An undefined reference stays as written, so it normally names no file and the
    // designed picture remains.
    const std::string file = ExpandVariables(ctx, "$" + c.Name() + "$");
    if (FileExistsAnsi(*ctx.seams.file_system, file)) {
      form_.State(c).PictureFile = file;
      form_.StateChanged(c);
    }
  }
  if (Is(c, "TShape")) SetProperty(c, "OnMouseUp", "Shape1MouseUp");
  if (Is(c, "TMemo")) {
    GlassBuffering(c);
    MemoLike(c, false);
  }
  if (Is(c, "TRichEdit")) MemoLike(c, true);
  if (Is(c, "TRzCheckBox") || Is(c, "TRzRadioButton")) {
    SetBooleanProperty(c, "WordWrap", false);
    SetProperty(c, "OnClick", Is(c, "TRzCheckBox") ? "CheckBox1Click" : "RadioButton1Click");
    if (std::optional<std::string> value = BoundValue(ctx, c)) {
      SetBooleanProperty(c, "Checked", TextToBool(*value));
    }
    Caption(c);
  }
  if (Is(c, "TListBox")) {
    GlassBuffering(c);
    ItemsHandling(c);
    SetProperty(c, "OnClick", "ListBox1Click");
    // Read back after ItemsHandling, so the value is compared with the translated, expanded items
    // and the indexes count without the empty ones. The match is exact, case included, and stops
    // at the first hit.
    const std::vector<std::string> items = c.StringsProperty("Items");
    ControlState& state = form_.State(c);
    state.Selected.assign(items.size(), false);
    if (std::optional<std::string> value = BoundValue(ctx, c)) {
      for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == *value) {
          state.Selected[i] = true;
          state.ItemIndex = static_cast<int>(i);
          break;
        }
      }
    }
    form_.StateChanged(c);
  }
  if (Is(c, "THTMLViewer")) {
    GlassBuffering(c);
    SetProperty(c, "OnMetaRefresh", "htmlLite1MetaRefresh");
    SetProperty(c, "OnHotSpotClick", "htmlLite1HotSpotClick");
    if (Tag(c) == 1) {
      const std::string& language = runtime_.Captions.CurrentLanguage;
      ShowSupportDocument(c, {"index." + language + ".htm", "index.htm"},
                          "Add an index.htm file to your project to display it here, along with "
                          "any other additional support/linked files.");
    }
  }
  if (Is(c, "TFlashFrame")) {
    GlassBuffering(c);
    if (Tag(c) == 1) {
      const std::string& language = runtime_.Captions.CurrentLanguage;
      if (!ShowSupportDocument(c, {"movie." + language + ".swf", "movie.swf"}, "")) {
        SetProperty(c, "Caption", "Add a movie.swf file to your project to display it here.");
      }
    }
  }
  if (Is(c, "TAnimate")) {
    GlassBuffering(c);
    form_.State(c).Playing = true;
    form_.StateChanged(c);
  }
  if (Is(c, "TTreeView")) TreeView(c);
  if (Is(c, "TCheckListBox")) {
    GlassBuffering(c);
    ItemsHandling(c);
    SetProperty(c, "OnClick", "CheckListBox1Click");
    const std::vector<std::string> items = c.StringsProperty("Items");
    ControlState& state = form_.State(c);
    state.Checked.assign(items.size(), false);
    if (std::optional<std::string> value = BoundValue(ctx, c)) {
      for (const std::string& line : SplitLines(ExpandNewlines(*value))) {
        for (size_t i = 0; i < items.size(); ++i) {
          if (items[i] == line) state.Checked[i] = true;
        }
      }
    }
    if (Tag(c) == 1 || !HintOf(c).empty()) {
      SetProperty(c, "OnClickCheck", "CheckListBox1ClickCheck");
    }
    // The component list replaces both the items and the ticks made above, including those from a
    // bound variable. Both are taken from the same call, so they are exchanged together.
    if (Tag(c) == 1) {
      ComponentListItems components = FillComponentCheckList(ctx);
      c.SetStringsProperty("Items", components.Items);
      state.Checked = std::move(components.Checked);
    }
    form_.StateChanged(c);
    after_.push_back(&c);
  }
  if (Is(c, "TComboBox")) {
    GlassBuffering(c);
    ItemsHandling(c);
    SetProperty(c, "OnChange", "ComboBox1Change");
    if (!HintOf(c).empty()) {
      SetProperty(c, "OnClick", "ComboBox1Click");
      if (std::optional<std::string> value = BoundValue(ctx, c)) {
        const std::vector<std::string> items = c.StringsProperty("Items");
        bool selected = false;
        // A drop-down list accepts just its own items, so the value is looked up without regard to
        // ASCII case and the item's spelling is shown. In other styles, or without a match, the
        // value itself becomes the text.
        if (TextProperty(c, "Style") == "csDropDownList") {
          for (size_t i = 0; i < items.size() && !selected; ++i) {
            if (SameTextAscii(items[i], *value)) {
              SetIntegerProperty(c, "ItemIndex", static_cast<int>(i));
              SetProperty(c, "Text", items[i]);
              selected = true;
            }
          }
        }
        if (!selected) SetProperty(c, "Text", *value);
      }
    }
  }
  if (Is(c, "TEdit")) {
    GlassBuffering(c);
    SetProperty(c, "OnChange", "Edit1Change");
    EditText(c, false);
  }
  if (Is(c, "TMaskEdit")) {
    GlassBuffering(c);
    SetProperty(c, "OnChange", "MaskEdit1Change");
    SetProperty(c, "OnKeyUp", "MaskEdit1KeyUp");
    EditText(c, true);
  }
}

}  // namespace

// Lists the candidates in order of preference: RTF before plain text when rich, and within a
// format the language's file before the neutral one. Tag 1 with rich and "de" gives readme.de.rtf,
// readme.rtf, readme.de.txt, readme.txt. A tag other than 1 means the license; MemoLike asks for 1
// and 2.
SupportFileChoice MemoSupportFiles(int tag, bool rich, const std::string& language) {
  const std::string base = tag == 1 ? "readme" : "license";
  // The closing dot belongs to the file name that follows: "Add a readme." plus "de" plus ".txt"
  // reads "Add a readme.de.txt".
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

void DialogRuntime::PrepareDialog(const std::string& Key) {
  // Checked before the look-up, so in silent mode an unknown key is not an error.
  if (ctx.SilentMode) return;
  TPoolTemplate* form = FindDialog(Key);
  if (form == nullptr) throw Exception("No dialog is loaded under the key " + Key);
  Binder(*this, *form).Prepare();
}

void DialogRuntime::UnprepareDialog(const std::string& Key) {
  if (ctx.SilentMode) return;
  TPoolTemplate* form = FindDialog(Key);
  if (form == nullptr) throw Exception("No dialog is loaded under the key " + Key);
  UnpreparedDialogWindow = form->Window().Handle();
  // Lives to the end of the function, so the label and rule updates after the loop also run with
  // the flag up.
  UpdatingScope updating(*this, false);
  static constexpr const char* kChangeClasses[] = {
      "TFileListBox",   "TDirectoryListBox", "TPTShellTree",
      "TDriveComboBox", "TPTShellCombo",     "TTrackBar",
      "TMemo",          "TRichEdit",         "TComboBox",
      "TEdit",          "TMaskEdit",         "TTreeView",
      "TPTShellList"};
  static constexpr const char* kClickClasses[] = {
      "TLabel",       "TGroupBox",      "TButton",        "TBitBtn",         "TSpeedButton",
      "TRzBmpButton", "TAeroButton",    "TAeroPngButton", "TAeroBackButton", "TImage",
      "TRzCheckBox",  "TRzRadioButton", "TListBox",       "TCheckListBox"};
  for (TDialogComponent* control : Binder::WorkList(form->Form())) {
    TDialogComponent& c = *control;
    for (const char* name : kChangeClasses) {
      if (c.InheritsFrom(name)) SetProperty(c, "OnChange", "");
    }
    for (const char* name : kClickClasses) {
      if (c.InheritsFrom(name)) SetProperty(c, "OnClick", "");
    }
    if (c.InheritsFrom("TPTShellList")) SetProperty(c, "OnFolderChanged", "");
    if (c.InheritsFrom("TShape")) SetProperty(c, "OnMouseUp", "");
    if (c.InheritsFrom("TMaskEdit")) SetProperty(c, "OnKeyUp", "");
    if (c.InheritsFrom("THTMLViewer")) {
      SetProperty(c, "OnMetaRefresh", "");
      SetProperty(c, "OnHotSpotClick", "");
    }
    if (c.InheritsFrom("TTreeView")) SetBooleanProperty(c, "ReadOnly", true);
    if (form->HookedMemo == &c) {
      form->HookedMemo = nullptr;
      form->HookedMemoName.clear();
    }
    if (form->HookedRichEdit == &c) {
      form->HookedRichEdit = nullptr;
      form->HookedRichEditName.clear();
    }
    if (c.InheritsFrom("TFlashFrame")) {
      form->State(c).Playing = false;
      form->StateChanged(c);
    }
  }
  UpdateFeatureInfoLabels(*form);
  ApplyDialogRules(ctx, form->Form());
}

void UpdateFeatureInfoLabels(TPoolTemplate& form) {
  DialogRuntime& runtime = form.Runtime();
  for (const auto& control : form.Form().Components()) {
    if (!control->InheritsFrom("TStaticText") && !control->InheritsFrom("TGlowLabel")) continue;
    const int tag = Tag(*control);
    // Tags 2 to 6 tell the callback which piece of information about the selected feature is
    // wanted; Tag 1 on these classes is the progress text. Without a callback the label is
    // emptied.
    if (tag < 2 || tag > 6) continue;
    std::string text;
    if (runtime.FeatureInfo) {
      try {
        text = runtime.FeatureInfo(tag, form.SelectedFeature);
        if (tag == 2) text = ExpandNewlines(text);
      } catch (const std::exception& error) {
        // The failure is confined to this label: it is logged, the label is emptied and the loop
        // goes on, so preparing the dialog does not fail over it.
        runtime.ctx.Log.Write(std::string("Feature information: ") + error.what());
        text.clear();
      }
    }
    SetProperty(*control, "Caption", text);
  }
}

void FocusNextControl(TPoolTemplate& form, TDialogComponent& sender) {
  // The search covers the form's direct children and does not wrap round: from a control with
  // TabOrder 4 the focus goes to the child with 5, and stays put when there is none.
  const int next = IntegerProperty(sender, "TabOrder") + 1;
  for (TDialogComponent* child : form.Form().Form().Children()) {
    if (child->HasProperty("TabOrder") && IntegerProperty(*child, "TabOrder") == next) {
      form.Window().FocusControl(*child);
    }
  }
}

bool WantsFolderAutoComplete(TPoolTemplate& form, TDialogComponent& control) {
  if (!control.InheritsFrom("TEdit")) return false;
  const int tag = Tag(control);
  // Tag 2 marks the edits SetFolderEdits fills. A Tag 100 edit qualifies when its Hint names a
  // component of the form, matching SetCustomFolder, which stores a folder in a variable named
  // after a control.
  return tag == 2 || (tag == 100 && form.Form().FindComponent(HintOf(control)) != nullptr);
}

void TPoolTemplate::LoadBoundControls() {
  RunContext& ctx = runtime_.ctx;
  UpdatingScope updating(runtime_, runtime_.ControlsUpdating);
  for (const auto& control : form_->Components()) {
    TDialogComponent& c = *control;
    if (Tag(c) != 100) continue;
    // Caught per control, so one that fails is logged and the others are still reloaded.
    try {
      const std::string value = ExpandPath(ctx, GetVariable(ctx, HintOf(c)));
      const bool folder = DirectoryExistsAnsi(*ctx.seams.file_system, value);
      if (c.InheritsFrom("TEdit") || c.InheritsFrom("TMaskEdit")) {
        SetProperty(c, "Text", value);
      } else if (c.InheritsFrom("TFileListBox")) {
        // An existing folder opens with no file chosen; for an existing file "C:\App\a.txt" the
        // list opens "C:\App\" with that file chosen. A value that is neither leaves the list as
        // it was, whereas the edits above take it unchecked.
        if (folder || FileExistsAnsi(*ctx.seams.file_system, value)) {
          State(c).Location = folder ? value : ExtractFilePath(value);
          State(c).FileName = folder ? "" : value;
          StateChanged(c);
        }
      } else if (c.InheritsFrom("TDriveComboBox")) {
        if (!value.empty() &&
            DirectoryExistsAnsi(*ctx.seams.file_system, value.substr(0, 1) + ":\\")) {
          State(c).Location = value.substr(0, 1) + ":\\";
          StateChanged(c);
        }
      } else if (c.InheritsFrom("TDirectoryListBox") || c.InheritsFrom("TPTShellTree") ||
                 c.InheritsFrom("TPTShellList") || c.InheritsFrom("TPTShellCombo")) {
        if (folder) {
          State(c).Location = value;
          StateChanged(c);
        }
      }
    } catch (const std::exception& error) {
      ctx.Log.Write("Could not reload " + c.Name() + ": " + error.what());
    }
  }
}

void TPoolTemplate::SetFolderEdits(const std::string& folder) {
  const std::string text =
      FolderEditText(runtime_.TargetDirChosen, runtime_.TargetSubFolder, folder);
  for (const auto& control : form_->Components()) {
    if (!control->InheritsFrom("TEdit") || Tag(*control) != 2) continue;
    SetProperty(*control, "Text", text);
    // The handler runs for each matching edit before the labels and rules are refreshed, so those
    // see the results of its work.
    RunHandler("Edit1Change", *control);
  }
  UpdateFeatureInfoLabels(*this);
  ApplyDialogRules(runtime_.ctx, *form_);
}

void TPoolTemplate::SetCustomFolder(const std::string& folder, const std::string& control_name) {
  // The variable has to be written first, since LoadBoundControls reads the bound values back from
  // the variables. The rules come last, when the controls hold their new content.
  SetVariable(runtime_.ctx, AsciiUpperCase(control_name), AddBackslash(folder),
              "SetCustomDirectoryEditText");
  UpdateFeatureInfoLabels(*this);
  LoadBoundControls();
  ApplyDialogRules(runtime_.ctx, *form_);
}

}  // namespace qex
