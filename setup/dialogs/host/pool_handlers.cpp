// The published handlers of the host form that a dialog's controls are bound to.
#include <string_view>

#include "platform/message_boxes.h"
#include "platform/program_launcher.h"
#include "setup/components/component_table.h"
#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/controls/control_binding.h"
#include "setup/dialogs/controls/control_class.h"
#include "setup/dialogs/controls/trees/feature_tree.h"
#include "setup/dialogs/forms/lines_text.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/html_links.h"
#include "setup/dialogs/host/pool_template.h"
#include "setup/dialogs/rules/dialog_rules.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"
#include "setup/variables/wizard_title.h"

namespace qex {

namespace {

using Handler = void (*)(TPoolTemplate&, TDialogComponent&);

RunContext& Ctx(TPoolTemplate& form) { return form.Runtime().ctx; }
// While this flag is set, the handlers that test it neither store a value nor apply the rules.
bool Updating(TPoolTemplate& form) { return form.Runtime().ControlsUpdating; }

void Rules(TPoolTemplate& form) { ApplyDialogRules(Ctx(form), form.Form()); }

// Stores a control's value in its bound variable under the handler's name.
void Store(TPoolTemplate& form, TDialogComponent& control, std::string_view value,
           std::string_view handler) {
  // The control's Hint names its variable, in upper case. An empty Hint is not filtered here;
  // RadioButton1Click does that itself.
  SetVariable(Ctx(form), AsciiUpperCase(HintOf(control)), value, handler);
}

std::string WithNewlineMarks(std::string_view text) {
  // Keeps a text of several lines in one variable value. Only the pair CR LF is replaced, not a
  // single CR or LF.
  return ReplaceAllAsciiFold(text, "\r\n", "$NEWLINE$");
}

std::optional<std::string> Browse(TPoolTemplate& form) {
  // Held in a local so that it lasts until the folder dialog has returned. No value comes back
  // when no folder was chosen, and the callers then leave their folders as they are.
  const ProgressPause pause = PauseTaskbarProgress(Ctx(form), false);
  return Ctx(form).seams.ui->BrowseForFolder("", "", form.Window().Handle());
}

// Button1Click and every handler that behaves the same.
void PushControl(TPoolTemplate& form, TDialogComponent& sender) {
  // Cleared even while controls are being updated, so that the result of an earlier press does not
  // remain. It stays -1 for the folder tags 4 and 6, for a declined cancel and for unknown tags.
  form.DialogResult = -1;
  if (Updating(form)) return;
  // The control's Tag selects the action, so one handler serves buttons, labels, images and shapes
  // alike. Tags 4 and 6 both browse for a folder: 4 hands it to the folder edits, 6 passes it on
  // with the name of the control pressed.
  switch (Tag(sender)) {
    case 1:
      form.DialogResult = kDialogResultNext;
      break;
    case 2:
      form.DialogResult = kDialogResultBack;
      break;
    case 3: {
      // The braces limit the pause to this case, where the question is open.
      const ProgressPause pause = PauseTaskbarProgress(Ctx(form), false);
      // The second button, No, is the default, so pressing Enter without reading does not cancel.
      const int answer = Ctx(form).seams.message_boxes->Show(
          form.Window().Handle(), Ctx(form).Messages.Text(Msg::kConfirmCancel),
          GetWizardTitle(Ctx(form)),
          platform::kMessageBoxYesNo | platform::kMessageBoxIconQuestion |
              platform::kMessageBoxDefaultButton2);
      // The variable is set before the dialog result and before the rules run, so that both can
      // rely on it. Disabling the control keeps the user from pressing it again; any answer other
      // than Yes leaves the dialog as it was.
      if (answer == platform::kChoiceYes) {
        UpdateVariable(Ctx(form), "Quib_IsCancelled", "TRUE", "ShowDesign");
        SetBooleanProperty(sender, "Enabled", false);
        form.DialogResult = kDialogResultCancel;
      }
      break;
    }
    case 4:
      if (std::optional<std::string> folder = Browse(form)) form.SetFolderEdits(*folder);
      break;
    case 5:
      form.DialogResult = kDialogResultCustom;
      // All custom controls share one result code, so the name tells the caller which one was
      // pressed.
      form.CustomResult = sender.Name();
      break;
    case 6:
      if (std::optional<std::string> folder = Browse(form)) {
        form.SetCustomFolder(*folder, sender.Name());
      }
      break;
    default:
      break;
  }
  // Runs for unknown tags too, and after the action, so that the rules see the variables it
  // changed.
  Rules(form);
}

void Edit1Change(TPoolTemplate& form, TDialogComponent& sender) {
  if (Updating(form)) return;
  const std::string text = TextProperty(sender, "Text");
  // Storing comes first, because the labels, the bound controls and the rules that follow are to
  // reflect the new value.
  Store(form, sender, text, "Edit1Change");
  UpdateFeatureInfoLabels(form);
  form.LoadBoundControls();
  // A MaxLength of 0 means no limit. With MaxLength 5 the focus moves on once the stored text is 5
  // bytes long, as for the fields of a serial number. The text was read before the bound controls
  // were loaded, so the length is that of what the user entered.
  const int max_length = IntegerProperty(sender, "MaxLength");
  if (max_length != 0 && static_cast<int>(text.size()) == max_length)
    FocusNextControl(form, sender);
  Rules(form);
}

void MaskEdit1Change(TPoolTemplate& form, TDialogComponent& sender) {
  if (Updating(form)) return;
  // Works as Edit1Change does but without moving the focus, which MaskEdit1KeyUp takes care of.
  Store(form, sender, TextProperty(sender, "Text"), "MaskEdit1Change");
  UpdateFeatureInfoLabels(form);
  form.LoadBoundControls();
  Rules(form);
}

void MaskEdit1KeyUp(TPoolTemplate& form, TDialogComponent& sender) {
  // The focus stays while part of the text is selected and moves on at the first key release that
  // leaves no selection.
  if (!form.State(sender).TextSelected) FocusNextControl(form, sender);
  Rules(form);
}

// A memo's text (its lines joined), or a rich edit's lines as text: each line with its line
// break, the last one too.
void LinesChange(TPoolTemplate& form, TDialogComponent& sender, bool final_break,
                 std::string_view handler) {
  if (Updating(form)) return;
  // The lines "a" and "b" are stored as "a$NEWLINE$b" for a memo and as "a$NEWLINE$b$NEWLINE$" for
  // a rich edit. Bound controls are not reloaded here, unlike after a change in an edit.
  Store(form, sender, WithNewlineMarks(JoinLines(sender.StringsProperty("Lines"), final_break)),
        handler);
  UpdateFeatureInfoLabels(form);
  Rules(form);
}

void Memo1Change(TPoolTemplate& form, TDialogComponent& sender) {
  LinesChange(form, sender, false, "Memo1Change");
}

void RichEdit1Change(TPoolTemplate& form, TDialogComponent& sender) {
  LinesChange(form, sender, true, "RichEdit1Change");
}

void CheckBox1Click(TPoolTemplate& form, TDialogComponent& sender) {
  if (Updating(form)) return;
  Store(form, sender, BoolToText(BooleanProperty(sender, "Checked")), "CheckBox1Click");
  Rules(form);
}

void RadioButton1Click(TPoolTemplate& form, TDialogComponent&) {
  if (Updating(form)) return;
  // Choosing one radio button clears another without a click on that one, so the state of all of
  // them is stored and not just the sender's. Those without a Hint have no variable and are
  // skipped.
  for (const auto& control : form.Form().Components()) {
    if (!form.ClassOf(*control).StoresRadioChoice() || HintOf(*control).empty()) continue;
    Store(form, *control, BoolToText(BooleanProperty(*control, "Checked")), "RadioButton1Click");
  }
  Rules(form);
}

std::vector<std::string> MarkedItems(const TDialogComponent& control,
                                     const std::vector<bool>& marks) {
  const std::vector<std::string> items = control.StringsProperty("Items");
  std::vector<std::string> marked;
  // The marks may be fewer or more than the items. Items without a mark count as unmarked: A, B, C
  // with the marks true, false give only A.
  for (size_t i = 0; i < items.size() && i < marks.size(); ++i) {
    if (marks[i]) marked.push_back(items[i]);
  }
  return marked;
}

void ListBox1Click(TPoolTemplate& form, TDialogComponent& sender) {
  if (Updating(form)) return;
  const std::vector<std::string> selected = MarkedItems(sender, form.State(sender).Selected);
  // Each selected item ends with a newline mark, the last one too, so a single selected item "A"
  // is stored as "A$NEWLINE$".
  Store(form, sender, WithNewlineMarks(JoinLines(selected, true)), "ListBox1Click");
  Rules(form);
}

void ComboText(TPoolTemplate& form, TDialogComponent& sender, std::string_view handler) {
  // A click and a change store the same text; they differ only in the handler name that goes with
  // the variable.
  if (Updating(form)) return;
  Store(form, sender, TextProperty(sender, "Text"), handler);
  Rules(form);
}

void ComboBox1Click(TPoolTemplate& form, TDialogComponent& sender) {
  ComboText(form, sender, "ComboBox1Click");
}

void ComboBox1Change(TPoolTemplate& form, TDialogComponent& sender) {
  ComboText(form, sender, "ComboBox1Change");
}

void TrackBar1Change(TPoolTemplate& form, TDialogComponent& sender) {
  if (Updating(form)) return;
  Store(form, sender, std::to_string(IntegerProperty(sender, "Position")), "TrackBar1Change");
  Rules(form);
}

// The texts of the selected node's path from the top, joined by "\"; empty without a selection.
std::string SelectedNodePath(const ControlState& state, std::string* node_text) {
  std::string path;
  const std::vector<TreeNodeItem>* level = &state.Nodes;
  // SelectedNode holds one child index per level. With {0, 1}, where the first top node is "App"
  // and its second child "Help", the path is "App\Help" and node_text ends as "Help".
  for (size_t index : state.SelectedNode) {
    // An index that no longer fits the nodes counts as no selection. node_text may already hold a
    // parent's text by then, so callers must test the path first.
    if (index >= level->size()) return "";
    const TreeNodeItem& node = (*level)[index];
    if (!path.empty()) path += '\\';
    path += node.Text;
    *node_text = node.Text;
    level = &node.Children;
  }
  return path;
}

void TreeView1Change(TPoolTemplate& form, TDialogComponent& sender) {
  if (Updating(form)) return;
  std::string text;
  const std::string path = SelectedNodePath(form.State(sender), &text);
  // Without a selection the variable keeps its last value and the rules are not applied.
  if (path.empty()) return;
  Store(form, sender, text, "TreeView1Change");
  // Tag 1 marks the tree as a feature tree. The variable gets just the node's own text, while
  // SelectedFeature needs the whole path, since nodes under different parents may share a text.
  if (Tag(sender) == 1) {
    form.SelectedFeature = path;
    UpdateFeatureInfoLabels(form);
  }
  Rules(form);
}

// The install-state menu for the feature tree's selected node, unless the node stands for no
// component or its choice is locked; the action chosen goes to the node and the table.
void OpenFeatureMenu(TPoolTemplate& form, TDialogComponent& tree, bool at_cursor) {
  RunContext& ctx = Ctx(form);
  ControlState& state = form.State(tree);
  const TreeNodeItem* node = FeatureNodeAt(state.Nodes, state.SelectedNode);
  if (node == nullptr) return;
  const std::string component = FeatureNodeComponent(ctx, *node);
  if (component.empty() || IsComponentChoiceLocked(ctx, component)) return;
  // Copied because the menu waits for the user and the selection may change meanwhile; the action
  // must go to the node for which the menu was opened.
  const std::vector<size_t> popup_node = state.SelectedNode;
  const FeatureMenuAction action = form.Window().ShowFeatureMenu(tree, at_cursor);
  if (action == FeatureMenuAction::kNone) return;
  // The state is fetched again after the wait instead of using the earlier reference.
  ApplyFeatureMenuAction(ctx, form.State(tree).Nodes, popup_node, action);
  // Tells the view that the nodes changed, so that it can show the new install states.
  form.StateChanged(tree);
  UpdateFeatureInfoLabels(form);
}

void TreeView1MouseUp(TPoolTemplate& form, TDialogComponent& sender) {
  // Only a click on the node's icon opens the menu, at the mouse. The key handler passes false,
  // which places it at the node's text because the mouse may be elsewhere.
  if (form.CurrentEvent().OnIcon) OpenFeatureMenu(form, sender, true);
  UpdateFeatureInfoLabels(form);
  Rules(form);
}

void TreeView1KeyUp(TPoolTemplate& form, TDialogComponent& sender) {
  if (form.CurrentEvent().Key == kContextMenuKey) OpenFeatureMenu(form, sender, false);
  UpdateFeatureInfoLabels(form);
  Rules(form);
}

// A folder control's new value: stored, Tag-100 controls reloaded, and on Tag 1 the folder
// edits follow.
void FolderValue(TPoolTemplate& form, TDialogComponent& sender, const std::string& value,
                 const std::string& folder, std::string_view handler) {
  if (Updating(form)) return;
  // `value` goes to the variable and `folder` to the folder edits. They differ for a file list,
  // which stores the full file name but offers only its folder. The bound controls are loaded
  // after the store so that they pick up the new value.
  Store(form, sender, value, handler);
  form.LoadBoundControls();
  if (Tag(sender) == 1) form.SetFolderEdits(folder);
  Rules(form);
}

void FileListBox1Change(TPoolTemplate& form, TDialogComponent& sender) {
  const std::string file = form.State(sender).FileName;
  FolderValue(form, sender, file, ExtractFilePath(file), "FileListBox1Change");
}

void DirectoryListBox1Change(TPoolTemplate& form, TDialogComponent& sender) {
  const std::string folder = form.State(sender).Location;
  FolderValue(form, sender, folder, folder, "DirectoryListBox1Change");
}

void DriveComboBox1Change(TPoolTemplate& form, TDialogComponent& sender) {
  const std::string location = form.State(sender).Location;
  // Only the drive counts: "D:\work" becomes "D:\". An empty location stays empty instead of
  // becoming ":\".
  const std::string root = location.empty() ? "" : location.substr(0, 1) + ":\\";
  FolderValue(form, sender, root, root, "DriveComboBox1Change");
}

void PTShellTree1Change(TPoolTemplate& form, TDialogComponent& sender) {
  const std::string folder = form.State(sender).Location;
  FolderValue(form, sender, folder, folder, "PTShellTree1Change");
}

void PTShellCombo1Change(TPoolTemplate& form, TDialogComponent& sender) {
  const std::string folder = form.State(sender).Location;
  FolderValue(form, sender, folder, folder, "PTShellCombo1Change");
}

void PTShellList1Change(TPoolTemplate& form, TDialogComponent& sender) {
  const std::string item = form.State(sender).FileName;
  // The shell list shows folders as well as files. Selecting a folder, or nothing, leaves the
  // variable alone; entering a folder is handled by PTShellList1FolderChanged.
  if (item.empty() || DirectoryExistsAnsi(*Ctx(form).seams.file_system, item)) return;
  FolderValue(form, sender, item, item, "PTShellList1Change");
}

void PTShellList1FolderChanged(TPoolTemplate& form, TDialogComponent& sender) {
  const std::string folder = form.State(sender).Location;
  if (folder.empty()) return;
  FolderValue(form, sender, folder, folder, "PTShellList1FolderChanged");
}

void CheckListBox1Click(TPoolTemplate& form, TDialogComponent& sender) {
  const ControlState& state = form.State(sender);
  const std::vector<std::string> items = sender.StringsProperty("Items");
  // ItemIndex is negative without a selection, so the sign is tested before the cast to an
  // unsigned type. The rules run even when no item is selected.
  if (state.ItemIndex >= 0 && static_cast<size_t>(state.ItemIndex) < items.size() &&
      Tag(sender) == 1) {
    form.SelectedFeature = items[state.ItemIndex];
    UpdateFeatureInfoLabels(form);
  }
  Rules(form);
}

void CheckListBox1ClickCheck(TPoolTemplate& form, TDialogComponent& sender) {
  // With Tag 1 the items stand for components and the marks go to the component table, not to a
  // variable. The view is then told, so that it shows the marks as they stand after the call. Any
  // other list stores its checked items as text, as ListBox1Click does with selected ones.
  if (Tag(sender) == 1) {
    ApplyComponentCheckList(Ctx(form), sender.StringsProperty("Items"), form.State(sender).Checked);
    form.StateChanged(sender);
    UpdateFeatureInfoLabels(form);
  } else {
    const std::vector<std::string> checked = MarkedItems(sender, form.State(sender).Checked);
    Store(form, sender, WithNewlineMarks(JoinLines(checked, true)), "CheckListBox1ClickCheck");
  }
  Rules(form);
}

void HtmlHotSpotClick(TPoolTemplate& form, TDialogComponent& viewer) {
  TPoolTemplate::EventArgs& args = form.CurrentEvent();
  // False lets the viewer follow the link, and the first case returns with it unchanged. The other
  // cases reach the end and set it to true, even when a program could not be started.
  args.Handled = false;
  const HotSpotAction action = ClassifyHotSpot(args.Link, form.State(viewer).Document);
  platform::ProgramLauncher& launcher = *Ctx(form).seams.program_launcher;
  switch (action.Action) {
    case HotSpotAction::kLeaveToViewer:
      return;
    case HotSpotAction::kPlaySound:
      form.Runtime().display.PlaySoundAsync(action.Path);
      break;
    case HotSpotAction::kStartProgram: {
      // The program's path quoted on its command line; shown normally, not waited for.
      std::string command_line = "\"" + action.Path + "\"";
      // The parameters follow unquoted so that the program can split them itself: "C:\web\my
      // tool.exe" in quotes, a blank, then /s.
      if (!action.Parameters.empty()) command_line += " " + action.Parameters;
      // A failed start is only logged; the dialog goes on without a message.
      if (launcher.RunAsUser("", "", "", command_line, "", false, platform::kShowNormal, {}) ==
          platform::kCreateProcessFailed) {
        Ctx(form).Log.Write("Could not start \"" + action.Path + "\" from a link");
      }
      break;
    }
    case HotSpotAction::kOpenWithShell:
      launcher.ShellExecuteWait(action.Path, "", "", true, false, {});
      break;
  }
  args.Handled = true;
}

void HtmlMetaRefresh(TPoolTemplate& form, TDialogComponent& viewer) {
  const TPoolTemplate::EventArgs& args = form.CurrentEvent();
  const std::optional<std::string> target =
      MetaRefreshTarget(form.Runtime().MetaRefreshFolder, args.Url);
  // A refused link or a missing file changes nothing, so a refresh that is already waiting stays
  // in place.
  if (!target || !FileExistsAnsi(*Ctx(form).seams.file_system, *target)) return;
  form.MetaViewer = &viewer;
  // Records the page shown now along with the target; the new page is not loaded here but left to
  // the timer.
  form.MetaDocument = form.State(viewer).Document;
  form.MetaTarget = *target;
  // The delay comes in seconds and the timer counts milliseconds, so 5 becomes 5000.
  form.MetaTimerInterval = args.Delay * 1000;
  // Switched on last, when the viewer, page, target and interval are all in place.
  form.MetaTimerEnabled = true;
}

// A press on the glass moves the window, as a press on its caption would.
void FormMouseDown(TPoolTemplate& form, TDialogComponent&) {
  TPoolTemplate::EventArgs& args = form.CurrentEvent();
  // Elsewhere on the form the press is left unhandled and takes its usual course.
  if (!form.OnGlass(args.X, args.Y)) return;
  form.Window().StartWindowMove();
  args.Handled = true;
}

// Gives names such as FormCreate an entry in the table, so that RunHandler reports them as found
// although there is nothing to do.
void Nothing(TPoolTemplate&, TDialogComponent&) {}

struct NamedHandler {
  const char* name;
  Handler handler;
};

// Links the handler names used in dialog files to functions. Several names share PushControl
// because the Tag, not the kind of control, decides what happens. A new handler works only once it
// is listed here.
constexpr NamedHandler kHandlers[] = {
    {"MaskEdit1KeyUp", MaskEdit1KeyUp},
    {"Memo1Change", Memo1Change},
    {"RichEdit1Change", RichEdit1Change},
    {"FormCreate", Nothing},
    {"Label1Click", PushControl},
    {"GlowLabel1Click", PushControl},
    {"Edit1Change", Edit1Change},
    {"RzBmpButton1Click", PushControl},
    {"Button1Click", PushControl},
    {"CheckBox1Click", CheckBox1Click},
    {"RadioButton1Click", RadioButton1Click},
    {"ListBox1Click", ListBox1Click},
    {"ComboBox1Click", ComboBox1Click},
    {"ComboBox1Change", ComboBox1Change},
    {"BitBtn1Click", PushControl},
    {"SpeedButton1Click", PushControl},
    {"MaskEdit1Change", MaskEdit1Change},
    {"Image1Click", PushControl},
    {"Shape1MouseUp", PushControl},
    {"TrackBar1Change", TrackBar1Change},
    {"CheckListBox1Click", CheckListBox1Click},
    {"CheckListBox1ClickCheck", CheckListBox1ClickCheck},
    {"TreeView1Change", TreeView1Change},
    {"TreeView1MouseUp", TreeView1MouseUp},
    {"TreeView1KeyUp", TreeView1KeyUp},
    {"FileListBox1Change", FileListBox1Change},
    {"DirectoryListBox1Change", DirectoryListBox1Change},
    {"DriveComboBox1Change", DriveComboBox1Change},
    {"PTShellTree1Change", PTShellTree1Change},
    {"PTShellList1Change", PTShellList1Change},
    {"PTShellCombo1Change", PTShellCombo1Change},
    {"PTShellList1FolderChanged", PTShellList1FolderChanged},
    {"FormDestroy", Nothing},
    {"htmlLite1HotSpotClick", HtmlHotSpotClick},
    {"htmlLite1MetaRefresh", HtmlMetaRefresh},
    {"AeroButton1Click", PushControl},
    {"AeroPngButton1Click", PushControl},
    {"AeroBackButton1Click", PushControl},
    {"FormMouseDown", FormMouseDown},
};

}  // namespace

// Handlers receive just the form and the sender. For those that need a key, a position, a link or
// a delay, the caller must fill CurrentEvent() before this call. Names are compared without regard
// to case; false means that the name is not in the table.
bool TPoolTemplate::RunHandler(const std::string& handler, TDialogComponent& sender) {
  for (const NamedHandler& entry : kHandlers) {
    if (SameTextAscii(entry.name, handler)) {
      entry.handler(*this, sender);
      return true;
    }
  }
  // Window-level handlers (FormShow, Timer1Timer, ...) run through their own entry points.
  return false;
}

}  // namespace qex
