#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "setup/dialogs/forms/dialog_form.h"
#include "setup/dialogs/forms/stored_objects.h"
#include "setup/dialogs/host/dialog_display.h"

namespace qex {

class ControlClass;
class DialogRuntime;

// What a control holds at run time besides its published properties; the view shows it and
// writes back what the user changes.
struct ControlState {
  // List box: which items are selected. Check-list box: which items are checked.
  std::vector<bool> Selected;
  std::vector<bool> Checked;
  // The item with the focus (list and check-list boxes); -1 for none.
  int ItemIndex = -1;
  // Tree view: the nodes and the selected one as child indices from the top; empty for none.
  std::vector<TreeNodeItem> Nodes;
  std::vector<size_t> SelectedNode;
  // Folder, drive and shell controls: the folder shown. File list: its folder.
  std::string Location;
  // Shell controls: the shell's id of the folder shown when it has no path (the computer);
  // with neither, they show the desktop.
  std::string ShellId;
  // File list: the selected file, with its folder.
  std::string FileName;
  // HTML viewer: the file shown, or the text shown when there is no file.
  std::string Document;
  std::string DocumentText;
  // Rich edit: the RTF document loaded into it; empty while it shows its plain lines.
  std::string RichText;
  // Image: the picture file loaded into it.
  std::string PictureFile;
  // Mask edit: part of its text is selected.
  bool TextSelected = false;
  // Animation or movie: it plays.
  bool Playing = false;
  // Progress bar: it runs as a marquee.
  bool Marquee = false;
  // Drawn through an off-screen buffer (on glass).
  bool DoubleBuffered = false;
  // Glowing label: the glow margin its bounds carry on every side now (0 for none).
  int GlowMarginAdded = 0;
};

// The virtual-key code of the context-menu key.
inline constexpr int kContextMenuKey = 93;
// The maximum length that marks a read-only memo or rich edit as read to its end.
inline constexpr int kReadToEndLength = 2147483647;

// The host form of one wizard dialog: the dialog file's component model, the handlers its
// controls are bound to, the navigation result and the form's timers. Created by
// DialogRuntime::LoadDialog; shown through its DialogWindow.
class TPoolTemplate {
 public:
  // Reads the dialog file and its rules file (relative references resolve in the dialog file's
  // folder) and creates the form's (hidden) window. Raises when either file cannot be read.
  TPoolTemplate(DialogRuntime& runtime, const std::string& dialog_file);
  TPoolTemplate(const TPoolTemplate&) = delete;
  TPoolTemplate& operator=(const TPoolTemplate&) = delete;
  ~TPoolTemplate();

  DialogRuntime& Runtime() { return runtime_; }
  TDialogForm& Form() { return *form_; }
  DialogWindow& Window() { return *window_; }
  // The file name (without folder) of the dialog file: the dialog's name in the caption cache
  // and the translations.
  const std::string& Hint() const { return hint_; }

  bool WindowIsActive() const;
  void SetWindowIsActive(bool active);

  TDialogComponent* SmartShape = nullptr;
  bool GlassExtended = false;
  // The progress tick (1,000 ms, running from creation) and the meta-refresh timer.
  bool Timer1Enabled = true;
  int Timer1Interval = 1000;
  bool MetaTimerEnabled = false;
  int MetaTimerInterval = 1000;
  bool HiddenByRuntime = false;
  // -1 while a modal display waits; 2 cancel, 6 next, 7 back, 8 custom.
  int DialogResult = -1;
  std::string CustomResult;
  std::string HookedMemoName;
  std::string HookedRichEditName;
  TDialogComponent* HookedMemo = nullptr;
  TDialogComponent* HookedRichEdit = nullptr;
  std::string SelectedFeature;
  // Tree views whose nodes were read from the dialog file and expanded (once per form).
  std::set<const TDialogComponent*> ExpandedTrees;

  // The run-time state of a control.
  ControlState& State(TDialogComponent& control);
  // The control class that serves the component, found by its class name on first use.
  const ControlClass& ClassOf(const TDialogComponent& control);
  // Tells the view that a control's run-time state changed.
  void StateChanged(TDialogComponent& control);
  std::function<void(TDialogComponent&)> OnStateChanged;
  // Tells the view that a published property changed (after the control's class saw it).
  std::function<void(TDialogComponent&, const std::string&)> OnPropertyChanged;

  // User actions on a control: each runs the handler that the control's event names (nothing
  // when the event is unbound). The view calls them after writing the control's new value into
  // the model (Text, Checked, Position, ...) or its ControlState.
  void Click(TDialogComponent& control);
  void Change(TDialogComponent& control);
  void ClickCheck(TDialogComponent& control);
  void MouseUp(TDialogComponent& control);
  void KeyUp(TDialogComponent& control, int key);
  // The left mouse button went down on the control (or the form) at a point of the form's client
  // area; true when the handler took the press (the window is being moved), so the control does
  // nothing more with it.
  bool MouseDown(TDialogComponent& control, int x, int y);
  void FolderChanged(TDialogComponent& control);
  // True when the link was handled here; false leaves it to the viewer.
  bool HotSpotClick(TDialogComponent& viewer, const std::string& link);
  void MetaRefresh(TDialogComponent& viewer, int delay_seconds, const std::string& url);
  // A hooked read-only memo or rich edit was scrolled to its end.
  void ScrolledToEnd(TDialogComponent& control);

  // Window events.
  void FormShow();
  // Whether the form may close; a refused close brings the dialog back to the user instead.
  bool FormCloseQuery();
  // The user minimized the window: with the tray icon shown, the run goes into the tray.
  void FormMinimized();
  bool FormCanResize() { return false; }
  void Timer1Timer();
  void MetaTimerTimer();
  // The About entry of the system menu: the About box, and the memorial form after it when
  // Ctrl, Alt and Shift are held.
  void ShowAbout();
  // The point (client coordinates) lies on the glass frame: the form may be dragged there.
  bool OnGlass(int x, int y);

  // Tag-100 controls take their bound variables again.
  void LoadBoundControls();
  // A folder chosen by browsing or by a Tag-1 folder control goes to the folder edits.
  void SetFolderEdits(const std::string& folder);
  // A folder chosen through a Tag-6 control goes to the variable named after it.
  void SetCustomFolder(const std::string& folder, const std::string& control_name);

  // Runs a published handler by name for the sender; false when the form has none of that name.
  bool RunHandler(const std::string& handler, TDialogComponent& sender);

  // What a running handler is given besides its sender.
  struct EventArgs {
    int Key = 0;
    std::string Link;
    bool Handled = false;
    int Delay = 0;
    std::string Url;
    // A tree view's mouse went up on the icon of a node.
    bool OnIcon = false;
    // Where the mouse went down, in the form's client area.
    int X = 0;
    int Y = 0;
  };
  EventArgs& CurrentEvent() { return event_; }

  // The viewer and document a meta refresh waits for, and where it goes.
  TDialogComponent* MetaViewer = nullptr;
  std::string MetaDocument;
  std::string MetaTarget;

 private:
  void Fire(TDialogComponent& control, std::string_view event);

  DialogRuntime& runtime_;
  std::unique_ptr<TDialogForm> form_;
  std::unique_ptr<DialogWindow> window_;
  std::string hint_;
  std::map<const TDialogComponent*, ControlState> states_;
  std::map<const TDialogComponent*, const ControlClass*> classes_;
  EventArgs event_;
};

}  // namespace qex
