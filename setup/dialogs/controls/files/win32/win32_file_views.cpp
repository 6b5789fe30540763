/*
 * Backs the four file controls with Win32 list boxes and combo boxes, and turns what the user
 * picks in them into calls on the form. ApplyAll sets a window up and ends in ApplyState, which
 * brings its lines or its selection in line with the form's ControlState. In the other direction,
 * Command reads the window's selection and hands it to ChooseDirectory, ChooseFile, ChooseDrive or
 * ChooseFilter, but does nothing while the dialog is syncing. The view objects hold no data of
 * their own; what differs from control to control lies in its Win32ControlExtra.
 */
#include "setup/dialogs/controls/files/win32/win32_file_views.h"

#include <algorithm>

#include "platform/win32/buffer_text.h"
#include "setup/dialogs/controls/files/file_controls.h"
#include "setup/dialogs/controls/files/folder_listing.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/controls/win32/win32_icon_lines.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// The height a combo box's window has beyond the control, for its drop-down list.
constexpr int kFileDropDownHeight = 200;
// The indentation of each level of a directory list.
constexpr int kLevelIndent = 10;

RunContext& CtxOf(Win32ControlHost& dialog) { return dialog.Form().Runtime().ctx; }

// Asks the window itself for a line's text, so an owner-drawn window needs its HASSTRINGS style
// for this to work. A line that does not exist reports a negative length and gives an empty text.
std::string ListItemText(HWND window, LRESULT index, bool combo) {
  const UINT length_message = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  const UINT text_message = combo ? CB_GETLBTEXT : LB_GETTEXT;
  const LRESULT length = SendMessageA(window, length_message, static_cast<WPARAM>(index), 0);
  if (length < 0) return "";
  // The reported length leaves out the terminating null that the control also writes: "Docs" has
  // length 4 and needs 5 bytes.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const LRESULT got = SendMessageA(window, text_message, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(text.data()));
  // A failed read returns a negative count, which would turn into a huge size when cast, so it is
  // raised to 0 first.
  return platform::BufferText(text.data(), static_cast<size_t>(std::max<LRESULT>(got, 0)),
                              text.size());
}

// Replaces all the lines, which also drops the selection, so callers set the selection afterwards.
// None of the windows here has a sort style, so line i of the window stays element i of `lines`;
// the views rely on this when they use a line's index in their own vectors.
void AddLines(HWND window, const std::vector<std::string>& lines, bool combo) {
  SendMessageA(window, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  for (const std::string& line : lines) {
    SendMessageA(window, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(line.c_str()));
  }
}

// ---- Directory list -----------------------------------------------------------------------------

struct DirectoryListExtra : Win32ControlExtra {
  // Parallel to the window's lines. The window holds only the names; level, icon and path are
  // looked up here by line index.
  std::vector<DirectoryEntry> entries;
  // The folder the entries were read for.
  std::string listed;
  // Icon indexes fetched in ApplyAll; -1 until then.
  int closed_icon = -1;
  int open_icon = -1;
};

// The folders from the root down to the one shown (open) and its subfolders, indented; a
// double click or Enter opens the folder of a line.
class DirectoryListWindow : public Win32ControlView {
 public:
  // Owner-drawn so that DrawItem can indent the lines and add icons. LBS_HASSTRINGS makes the
  // window copy each text; without it LB_ADDSTRING would keep only the pointer, which dangles once
  // ApplyState's local names are gone.
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {"LISTBOX",
            WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED |
                LBS_HASSTRINGS,
            WS_EX_CLIENTEDGE, ""};
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    auto& extra = ExtraOf<DirectoryListExtra>(control);
    platform::ShellNamespace& shell = *CtxOf(dialog).seams.shell_namespace;
    extra.closed_icon = shell.TypeIcon("folder", true, false);
    extra.open_icon = shell.TypeIcon("folder", true, true);
    SendMessageA(control.window, LB_SETITEMHEIGHT, 0, kIconLineHeight);
    ApplyState(dialog, control);
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    auto& extra = ExtraOf<DirectoryListExtra>(control);
    const std::string& location = dialog.Form().State(*control.component).Location;
    // The disk is read only when the location has changed or nothing is listed yet, because
    // ApplyState can also run for other changes of state. The second condition covers the first
    // call with an empty location, which equals the initial `listed`, and tries again after a
    // listing that came back empty.
    if (extra.listed != location || extra.entries.empty()) {
      extra.entries = DirectoryListEntries(*CtxOf(dialog).seams.file_system, location);
      extra.listed = location;
      std::vector<std::string> names;
      for (const DirectoryEntry& entry : extra.entries) names.push_back(entry.Name);
      AddLines(control.window, names, false);
    }
    // Set on every call, since the user may have moved the selection without opening a folder. For
    // C:\Docs\Work the first lines are C:\, Docs and Work, so index 2 is selected; -1 clears the
    // selection.
    SendMessageA(control.window, LB_SETCURSEL,
                 static_cast<WPARAM>(CurrentDirectoryEntry(extra.entries)), 0);
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    // Moving the selection opens nothing; only the double click is acted on here, and Enter in
    // HandleMessage.
    if (code == LBN_DBLCLK && !dialog.Syncing()) Open(dialog, control);
  }
  bool HandleMessage(Win32ControlHost& dialog, Win32Control& control, UINT message, WPARAM wparam,
                     LPARAM lparam, LRESULT& result) const override {
    // A Win32 dialog normally keeps Enter for its default button, so WantsEnter sees each message
    // first and may answer it through `result`. Only after that is the key press itself looked
    // for.
    if (WantsEnter(message, lparam, result)) return true;
    if (message != WM_KEYDOWN || wparam != VK_RETURN) return false;
    Open(dialog, control);
    result = 0;
    return true;
  }
  void DrawItem(Win32ControlHost&, Win32Control& control,
                const DRAWITEMSTRUCT& draw) const override {
    const auto& extra = ExtraOf<DirectoryListExtra>(control);
    // Windows also asks for an empty list to be drawn, with an itemID of -1. As an unsigned number
    // that is larger than any size, so this one test covers it too.
    if (draw.itemID >= extra.entries.size()) return;
    const DirectoryEntry& entry = extra.entries[draw.itemID];
    // A folder two levels below the root starts at 2 * 10 = 20.
    DrawIconLine(draw, entry.Level * kLevelIndent, entry.Open ? extra.open_icon : extra.closed_icon,
                 entry.Name);
  }

 private:
  static void Open(Win32ControlHost& dialog, Win32Control& control) {
    const auto& extra = ExtraOf<DirectoryListExtra>(control);
    const LRESULT index = SendMessageA(control.window, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives a negative value when no line is selected; then nothing is opened.
    if (index < 0 || static_cast<size_t>(index) >= extra.entries.size()) return;
    // Copied rather than referenced, so the path stays valid even if choosing the folder leads
    // back to ApplyState, which replaces the entries.
    const std::string folder = extra.entries[static_cast<size_t>(index)].Path;
    ChooseDirectory(dialog.Form(), *control.component, folder);
  }
};

// ---- File list ----------------------------------------------------------------------------------

struct FileListExtra : Win32ControlExtra {
  // The folder, mask and file types of the last listing; ApplyState compares them with the current
  // ones to decide whether to read the folder again.
  std::string listed_folder;
  std::string listed_mask;
  std::string listed_types;
  // Set by the first listing. Without it, a control whose folder, mask and types are all empty
  // would look as if it had been listed already.
  bool listed = false;
};

// The files of its folder that match its mask; choosing one selects it. With ShowGlyphs each
// file has its kind's icon.
class FileListWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    Win32WindowCreation creation{"LISTBOX",
                                 WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                 WS_EX_CLIENTEDGE, ""};
    // The system draws plain lines itself. Owner drawing has to be asked for when the window is
    // made, and then needs LBS_HASSTRINGS so that DrawItem can read the names back.
    if (BooleanProperty(c, "ShowGlyphs")) creation.style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    return creation;
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    if (BooleanProperty(*control.component, "ShowGlyphs")) {
      // Only owner-drawn lines need room for an icon; the others keep the height that follows from
      // the font.
      SendMessageA(control.window, LB_SETITEMHEIGHT, 0, kIconLineHeight);
    }
    ApplyState(dialog, control);
  }
  bool ApplyProperty(Win32ControlHost& dialog, Win32Control& control,
                     const std::string& property) const override {
    // Both properties are part of what ApplyState compares, so calling it is enough to read the
    // folder again, and it does so only when the value really differs.
    if (property != "Mask" && property != "FileType") return false;
    ApplyState(dialog, control);
    return true;
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    auto& extra = ExtraOf<FileListExtra>(control);
    TDialogComponent& c = *control.component;
    const ControlState& state = dialog.Form().State(c);
    const std::string mask = TextProperty(c, "Mask");
    const std::string types = TextProperty(c, "FileType");
    if (!extra.listed || extra.listed_folder != state.Location || extra.listed_mask != mask ||
        extra.listed_types != types) {
      AddLines(control.window,
               FileListEntries(*CtxOf(dialog).seams.file_system, state.Location, mask, types),
               false);
      extra.listed_folder = state.Location;
      extra.listed_mask = mask;
      extra.listed_types = types;
      extra.listed = true;
    }
    // LB_ERR is -1, which clears the selection below. It stays when no file is chosen, and the
    // search returns it too when the file is not in the list.
    LRESULT index = LB_ERR;
    if (!state.FileName.empty()) {
      // The state may hold a full path while the lines are bare names: C:\Docs\a.txt is looked up
      // as a.txt. The search ignores case, and starting from -1 covers the whole list from the
      // top.
      const std::string name = ExtractFileName(state.FileName);
      index = SendMessageA(control.window, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageA(control.window, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code != LBN_SELCHANGE || dialog.Syncing()) return;
    const LRESULT index = SendMessageA(control.window, LB_GETCURSEL, 0, 0);
    // With no line selected, an empty name is passed on.
    ChooseFile(dialog.Form(), *control.component,
               index < 0 ? "" : ListItemText(control.window, index, false));
  }
  void DrawItem(Win32ControlHost& dialog, Win32Control& control,
                const DRAWITEMSTRUCT& draw) const override {
    // An empty list is drawn with an itemID of -1, for which there is no name to read.
    if (draw.itemID == static_cast<UINT>(-1)) return;
    const std::string name = ListItemText(control.window, draw.itemID, false);
    // The icon is asked for by bare name, without the folder, at each drawing; nothing is kept in
    // the extra for it.
    DrawIconLine(draw, 0, CtxOf(dialog).seams.shell_namespace->TypeIcon(name, false, false), name);
  }
};

// ---- Drive combo --------------------------------------------------------------------------------

struct DriveComboExtra : Win32ControlExtra {
  // In the order of the combo's lines; DrawItem takes a line's icon from here by its index.
  std::vector<platform::DriveItem> drives;
};

// The machine's drives with their labels and icons; choosing one shows it.
class DriveComboWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {"COMBOBOX",
            WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0,
            ""};
  }
  int ExtraHeight() const override { return kFileDropDownHeight; }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    auto& extra = ExtraOf<DriveComboExtra>(control);
    extra.drives = CtxOf(dialog).seams.shell_namespace->Drives();
    // Only the exact value tcUpperCase gives "D:"; any other gives "d:".
    const bool upper = TextProperty(*control.component, "TextCase") == "tcUpperCase";
    std::vector<std::string> lines;
    for (const platform::DriveItem& drive : extra.drives) {
      lines.push_back(DriveEntryText(drive, upper));
    }
    // For a combo box, -1 stands for the selection field and 0 for the lines of the drop-down
    // list, so the two heights are set apart.
    SendMessageA(control.window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kIconLineHeight - 2);
    SendMessageA(control.window, CB_SETITEMHEIGHT, 0, kIconLineHeight);
    AddLines(control.window, lines, true);
    ApplyState(dialog, control);
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    const auto& extra = ExtraOf<DriveComboExtra>(control);
    const std::string& location = dialog.Form().State(*control.component).Location;
    int selected = -1;
    // Only the location's first character counts, in either case: "d:\Work" selects drive D. An
    // empty location ends the loop before location[0] is read. With no matching drive, as for
    // "\\server\share", `selected` stays -1 and the combo shows nothing.
    for (size_t i = 0; i < extra.drives.size() && !location.empty(); ++i) {
      if (AsciiUpper(extra.drives[i].letter) == AsciiUpper(location[0])) {
        selected = static_cast<int>(i);
      }
    }
    SendMessageA(control.window, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code != CBN_SELCHANGE || dialog.Syncing()) return;
    const LRESULT index = SendMessageA(control.window, CB_GETCURSEL, 0, 0);
    const std::string line = index < 0 ? "" : ListItemText(control.window, index, true);
    // The line begins with the drive letter, as DriveEntryText builds it, so "c: [System]" hands
    // on 'c' in the case shown. The test keeps line[0] from being read when nothing is selected.
    if (!line.empty()) ChooseDrive(dialog.Form(), *control.component, line[0]);
  }
  void DrawItem(Win32ControlHost&, Win32Control& control,
                const DRAWITEMSTRUCT& draw) const override {
    const auto& extra = ExtraOf<DriveComboExtra>(control);
    // Also true for the -1 that Windows passes when the closed combo has no selection to draw.
    if (draw.itemID >= extra.drives.size()) return;
    DrawIconLine(draw, 0, extra.drives[draw.itemID].icon,
                 ListItemText(control.window, draw.itemID, true));
  }
};

// ---- Filter combo -------------------------------------------------------------------------------

// The descriptions of its filter; choosing one gives its file list the filter's mask.
class FilterComboWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, ""};
  }
  int ExtraHeight() const override { return kFileDropDownHeight; }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    // The first filling takes the same path as a later change of the property.
    ApplyProperty(dialog, control, "Filter");
  }
  bool ApplyProperty(Win32ControlHost& dialog, Win32Control& control,
                     const std::string& property) const override {
    if (property != "Filter") return false;
    std::vector<std::string> lines;
    for (const FilterEntry& entry : ReadFileFilter(TextProperty(*control.component, "Filter"))) {
      lines.push_back(entry.Description);
    }
    AddLines(control.window, lines, true);
    // Filling the combo dropped its selection, so it is set again from the form's ItemIndex.
    ApplyState(dialog, control);
    return true;
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    SendMessageA(control.window, CB_SETCURSEL,
                 static_cast<WPARAM>(dialog.Form().State(*control.component).ItemIndex), 0);
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code != CBN_SELCHANGE || dialog.Syncing()) return;
    // Only the line's index is passed on, not the mask, so the lines must keep the order of
    // ReadFileFilter's entries. With "Text files (*.txt)|*.txt|All files (*.*)|*.*", the second
    // line gives 1.
    ChooseFilter(dialog.Form(), *control.component,
                 static_cast<int>(SendMessageA(control.window, CB_GETCURSEL, 0, 0)));
  }
};

// One constant of each view serves all controls of its kind. They last as long as the program, so
// callers of Win32FileView may keep the pointers and must not free them.
const DirectoryListWindow kDirectoryListWindow{};
const FileListWindow kFileListWindow{};
const DriveComboWindow kDriveComboWindow{};
const FilterComboWindow kFilterComboWindow{};

}  // namespace

const Win32ControlView* Win32FileView(ControlView view) {
  switch (view) {
    case ControlView::kDirectoryList:
      return &kDirectoryListWindow;
    case ControlView::kFileList:
      return &kFileListWindow;
    case ControlView::kDriveCombo:
      return &kDriveComboWindow;
    case ControlView::kFilterCombo:
      return &kFilterComboWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
