#include "setup/dialogs/win32/win32_dialog_window.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "platform/taskbar.h"
#include "platform/win32/buffer_text.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/system_function.h"
#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/control_access.h"
#include "setup/dialogs/control_binding.h"
#include "setup/dialogs/dialog_runtime.h"
#include "setup/dialogs/html_text.h"
#include "setup/dialogs/win32/win32_dialog_display.h"
#include "setup/text/path_texts.h"
#include "setup/text/scoped_flag.h"
#include "setup/text/text.h"

namespace qex {

namespace {

constexpr char kWindowClass[] = "QexPoolTemplate";
constexpr UINT_PTR kTimer1 = 1;
constexpr UINT_PTR kMetaTimer = 2;
constexpr UINT kAboutCommand = 1025;
constexpr char kAboutItem[] = "About Kestrova Wizard...";
// Where the pages of a page control begin inside it.
constexpr POINT kTabSheetOffset = {4, 24};

// What kind of window shows a class; empty for components without one.
std::string KindOf(const TDialogComponent& c) {
  struct Entry {
    const char* class_name;
    const char* kind;
  };
  static constexpr Entry kKinds[] = {
      {"TRzCheckBox", "check"},     {"TRzRadioButton", "radio"}, {"TButton", "button"},
      {"TSpeedButton", "button"},   {"TRzBmpButton", "button"},  {"TAeroPngButton", "button"},
      {"TGlowLabel", "label"},      {"TLabel", "label"},         {"TStaticText", "label"},
      {"TMaskEdit", "edit"},        {"TEdit", "edit"},           {"TMemo", "memo"},
      {"TRichEdit", "rich"},        {"TComboBox", "combo"},      {"TDriveComboBox", "combo"},
      {"TFilterComboBox", "combo"}, {"TPTShellCombo", "combo"},  {"TCheckListBox", "checklist"},
      {"TListBox", "list"},         {"TFileListBox", "list"},    {"TDirectoryListBox", "list"},
      {"TPTShellList", "list"},     {"TTreeView", "tree"},       {"TPTShellTree", "tree"},
      {"TProgressBar", "progress"}, {"TGauge", "progress"},      {"TTrackBar", "track"},
      {"TUpDown", "updown"},        {"TImage", "image"},         {"TAeroPngImage", "image"},
      {"TBevel", "bevel"},          {"TShape", "shape"},         {"TGroupBox", "group"},
      {"TPanel", "panel"},          {"TPageControl", "tabs"},    {"THTMLViewer", "html"},
      {"TAnimate", "animate"},
  };
  for (const Entry& entry : kKinds) {
    if (c.InheritsFrom(entry.class_name)) return entry.kind;
  }
  return "";
}

bool IsContainer(const std::string& kind) {
  return kind == "panel" || kind == "group" || kind == "tabs" || kind == "bevel";
}

COLORREF ToColorRef(int32_t colour, COLORREF fallback) {
  const uint32_t value = static_cast<uint32_t>(colour);
  if ((value & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(value & 0xFF));
  if ((value & 0xFF000000u) != 0) return fallback;
  return value & 0xFFFFFF;
}

std::string WindowText(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  return platform::BufferText(text.data(), static_cast<size_t>(std::max(length, 0)), text.size());
}

// The folder's entries: folders (with `folders`) or files, sorted by name.
std::vector<std::string> FolderEntries(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((AddBackslash(folder) + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const bool is_folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::string name = found.cFileName;
    if (is_folder == folders && name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> DriveRoots() {
  std::vector<std::string> roots;
  char buffer[512] = {};
  const DWORD length = GetLogicalDriveStringsA(sizeof(buffer) - 1, buffer);
  for (const char* root = buffer; root < buffer + length && *root; root += strlen(root) + 1) {
    roots.emplace_back(root);
  }
  return roots;
}

DWORD CALLBACK StreamIn(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* rest = reinterpret_cast<std::string_view*>(cookie);
  const size_t size = std::min(rest->size(), static_cast<size_t>(wanted));
  memcpy(buffer, rest->data(), size);
  rest->remove_prefix(size);
  *given = static_cast<LONG>(size);
  return 0;
}

}  // namespace

Win32DialogWindow::Win32DialogWindow(TPoolTemplate& form, Win32DialogDisplay& display)
    : form_(form), display_(display) {
  form_.Form().OnPropertyChanged = [this](TDialogComponent& component,
                                          const std::string& property) {
    OnPropertyChanged(component, property);
  };
  form_.OnStateChanged = [this](TDialogComponent& component) { OnStateChanged(component); };
  Create();
}

Win32DialogWindow::~Win32DialogWindow() {
  form_.Form().OnPropertyChanged = nullptr;
  form_.OnStateChanged = nullptr;
  Destroy();
  for (auto& [colour, brush] : brushes_) DeleteObject(brush);
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

platform::WindowHandle Win32DialogWindow::Handle() {
  return reinterpret_cast<platform::WindowHandle>(window_);
}

bool Win32DialogWindow::Exists() {
  return window_ != nullptr && IsWindow(window_) && !display_.Quitting();
}

void Win32DialogWindow::Recreate() {
  Destroy();
  Create();
}

void Win32DialogWindow::Show() {
  if (window_ == nullptr) return;
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(window_);
}

void Win32DialogWindow::Hide() {
  if (window_ != nullptr) ShowWindow(window_, SW_HIDE);
}

bool Win32DialogWindow::IsVisible() { return window_ != nullptr && IsWindowVisible(window_); }

bool Win32DialogWindow::FocusControl(TDialogComponent& control) {
  HWND window = ControlWindow(control);
  return window != nullptr && SetFocus(window) != nullptr;
}

bool Win32DialogWindow::IsDialogWindow(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  return strcmp(name, kWindowClass) == 0;
}

HWND Win32DialogWindow::ControlWindow(const TDialogComponent& control) const {
  for (const auto& entry : controls_) {
    if (entry->component == &control) return entry->window;
  }
  return nullptr;
}

Win32DialogWindow::Control* Win32DialogWindow::Find(const TDialogComponent& component) {
  for (const auto& entry : controls_) {
    if (entry->component == &component) return entry.get();
  }
  return nullptr;
}

Win32DialogWindow::Control* Win32DialogWindow::Find(HWND window) {
  if (window == nullptr) return nullptr;
  for (const auto& entry : controls_) {
    if (entry->window == window) return entry.get();
  }
  return nullptr;
}

// ---- Creation -----------------------------------------------------------------------------------

void Win32DialogWindow::Create() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA window_class{};
  if (!GetClassInfoExA(instance, kWindowClass, &window_class)) {
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    window_class.lpszClassName = kWindowClass;
    RegisterClassExA(&window_class);
  }
  const TDialogComponent& model = form_.Form().Form();
  const bool dialog_border = TextProperty(model, "BorderStyle") == "bsDialog";
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (!dialog_border &&
      TextProperty(model, "BorderIcons").find("biMinimize") != std::string::npos) {
    style |= WS_MINIMIZEBOX;
  }
  const DWORD ex_style =
      WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | (dialog_border ? WS_EX_DLGMODALFRAME : 0);
  RECT bounds{0, 0, IntegerProperty(model, "ClientWidth"), IntegerProperty(model, "ClientHeight")};
  if (bounds.right <= 0 || bounds.bottom <= 0) {
    bounds = {0, 0, IntegerProperty(model, "Width"), IntegerProperty(model, "Height")};
  } else {
    AdjustWindowRectEx(&bounds, style, FALSE, ex_style);
  }
  window_ = CreateWindowExA(ex_style, kWindowClass, TextProperty(model, "Caption").c_str(), style,
                            IntegerProperty(model, "Left"), IntegerProperty(model, "Top"),
                            bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr,
                            nullptr, instance, this);
  if (window_ == nullptr) {
    form_.Runtime().ctx.Log.Write("The window of dialog " + form_.Hint() + " could not be created");
    return;
  }
  HMENU menu = GetSystemMenu(window_, FALSE);
  EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, kAboutCommand, kAboutItem);
  SetTimer(window_, kTimer1, static_cast<UINT>(form_.Timer1Interval), nullptr);
  for (const auto& component : form_.Form().Components()) CreateControl(*component);
  // Containers lie below the controls placed on them; the first container lowest.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if (IsContainer((*it)->kind) && (*it)->window) {
      SetWindowPos((*it)->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
  }
  for (const auto& control : controls_) {
    if (control->kind == "memo" || control->kind == "rich") FitMemoScrollBars(*control->component);
  }
}

void Win32DialogWindow::Destroy() {
  HWND window = window_;
  window_ = nullptr;
  meta_timer_set_ = false;
  if (window != nullptr && IsWindow(window)) DestroyWindow(window);
  controls_.clear();
}

POINT Win32DialogWindow::AbsolutePosition(const TDialogComponent& component) const {
  POINT at{0, 0};
  for (const TDialogComponent* c = &component; c && c->Parent(); c = c->Parent()) {
    if (c->InheritsFrom("TTabSheet")) {
      at.x += kTabSheetOffset.x;
      at.y += kTabSheetOffset.y;
    } else {
      at.x += IntegerProperty(*c, "Left");
      at.y += IntegerProperty(*c, "Top");
    }
  }
  return at;
}

bool Win32DialogWindow::EffectiveVisible(const TDialogComponent& component) const {
  for (const TDialogComponent* c = &component; c && c->Parent(); c = c->Parent()) {
    if (c->HasProperty("Visible") && !BooleanProperty(*c, "Visible")) return false;
    if (c->InheritsFrom("TTabSheet") && c->Parent()->InheritsFrom("TPageControl")) {
      std::string active = TextProperty(*c->Parent(), "ActivePage");
      if (active.empty()) {
        for (const TDialogComponent* sibling : c->Parent()->Children()) {
          if (sibling->InheritsFrom("TTabSheet")) {
            active = sibling->Name();
            break;
          }
        }
      }
      if (!SameTextAscii(active, c->Name())) return false;
    }
  }
  return true;
}

HFONT Win32DialogWindow::FontOf(const TDialogComponent& component) {
  const TDialogComponent* source = &component;
  while (source->Parent() && BooleanProperty(*source, "ParentFont")) source = source->Parent();
  const int height = IntegerProperty(*source, "Font.Height");
  const std::string name = TextProperty(*source, "Font.Name");
  const std::string style = TextProperty(*source, "Font.Style");
  const std::string key = name + "|" + std::to_string(height) + "|" + style;
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  const auto has = [&](const char* flag) { return style.find(flag) != std::string::npos; };
  HFONT font =
      CreateFontA(height, 0, 0, 0, has("fsBold") ? FW_BOLD : FW_NORMAL, has("fsItalic"),
                  has("fsUnderline"), has("fsStrikeOut"), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name.c_str());
  fonts_[key] = font;
  return font;
}

HBRUSH Win32DialogWindow::Brush(COLORREF colour) {
  if (auto found = brushes_.find(colour); found != brushes_.end()) return found->second;
  HBRUSH brush = CreateSolidBrush(colour);
  brushes_[colour] = brush;
  return brush;
}

COLORREF Win32DialogWindow::BackgroundOf(const TDialogComponent& component) const {
  const TDialogComponent* source = &component;
  while (source->Parent() &&
         (!source->HasProperty("ParentColor") || BooleanProperty(*source, "ParentColor"))) {
    source = source->Parent();
  }
  return ToColorRef(NamedIntegerProperty(*source, "Color"), GetSysColor(COLOR_BTNFACE));
}

void Win32DialogWindow::CreateControl(TDialogComponent& component) {
  std::string kind = KindOf(component);
  if (kind.empty()) return;
  // The rich edit library is loaded by the first dialog that has one; a plain memo stands in
  // where it is missing.
  if (kind == "rich" && !display_.LoadRichEdit()) kind = "memo";
  auto control = std::make_unique<Control>();
  control->component = &component;
  control->kind = kind;
  const char* window_class = "STATIC";
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  DWORD ex_style = 0;
  std::string text;
  const std::string alignment = TextProperty(component, "Alignment");
  if (kind == "label") {
    style |= SS_NOTIFY |
             (alignment == "taCenter"         ? SS_CENTER
              : alignment == "taRightJustify" ? SS_RIGHT
              : BooleanProperty(component, "WordWrap") || component.InheritsFrom("TStaticText")
                  ? SS_LEFT
                  : SS_LEFTNOWORDWRAP);
    if (!BooleanProperty(component, "ShowAccelChar")) style |= SS_NOPREFIX;
    text = TextProperty(component, "Caption");
  } else if (kind == "edit") {
    window_class = "EDIT";
    style |= WS_TABSTOP | ES_AUTOHSCROLL;
    ex_style |= WS_EX_CLIENTEDGE;
    if (TextProperty(component, "PasswordChar") != "#0") style |= ES_PASSWORD;
    text = TextProperty(component, "Text");
  } else if (kind == "memo" || kind == "rich" || kind == "html") {
    window_class = kind == "rich" ? RICHEDIT_CLASSA : "EDIT";
    style |= WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN;
    if (kind == "html" || BooleanProperty(component, "ReadOnly")) style |= ES_READONLY;
    if (kind != "html" && !BooleanProperty(component, "WordWrap"))
      style |= ES_AUTOHSCROLL | WS_HSCROLL;
    ex_style |= WS_EX_CLIENTEDGE;
  } else if (kind == "button") {
    window_class = "BUTTON";
    style |=
        WS_TABSTOP | (BooleanProperty(component, "Default") ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    text = TextProperty(component, "Caption");
  } else if (kind == "check" || kind == "radio") {
    window_class = "BUTTON";
    style |= WS_TABSTOP | (kind == "check" ? BS_AUTOCHECKBOX : BS_RADIOBUTTON);
    text = TextProperty(component, "Caption");
  } else if (kind == "combo") {
    window_class = "COMBOBOX";
    const bool list = TextProperty(component, "Style") == "csDropDownList" ||
                      !component.InheritsFrom("TComboBox");
    style |= WS_TABSTOP | WS_VSCROLL | (list ? CBS_DROPDOWNLIST : CBS_DROPDOWN) | CBS_AUTOHSCROLL;
  } else if (kind == "list") {
    window_class = "LISTBOX";
    style |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    if (BooleanProperty(component, "MultiSelect")) style |= LBS_EXTENDEDSEL;
    ex_style |= WS_EX_CLIENTEDGE;
  } else if (kind == "checklist") {
    window_class = WC_LISTVIEWA;
    style |= WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    ex_style |= WS_EX_CLIENTEDGE;
  } else if (kind == "tree") {
    window_class = WC_TREEVIEWA;
    style |= WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    ex_style |= WS_EX_CLIENTEDGE;
  } else if (kind == "progress") {
    window_class = PROGRESS_CLASSA;
  } else if (kind == "track") {
    window_class = TRACKBAR_CLASSA;
    style |=
        WS_TABSTOP | (TextProperty(component, "Orientation") == "trVertical" ? TBS_VERT : TBS_HORZ);
  } else if (kind == "updown") {
    window_class = UPDOWN_CLASSA;
  } else if (kind == "image") {
    style |= SS_BITMAP | SS_NOTIFY;
    if (BooleanProperty(component, "Stretch")) style |= SS_REALSIZECONTROL;
    if (BooleanProperty(component, "Center")) style |= SS_CENTERIMAGE;
  } else if (kind == "bevel") {
    const std::string shape = TextProperty(component, "Shape");
    style |= (shape == "bsTopLine" || shape == "bsBottomLine")   ? SS_ETCHEDHORZ
             : (shape == "bsLeftLine" || shape == "bsRightLine") ? SS_ETCHEDVERT
                                                                 : SS_ETCHEDFRAME;
  } else if (kind == "shape") {
    style |= SS_OWNERDRAW | SS_NOTIFY;
  } else if (kind == "group") {
    window_class = "BUTTON";
    style |= BS_GROUPBOX;
    text = TextProperty(component, "Caption");
  } else if (kind == "panel") {
    style |= SS_CENTER | SS_CENTERIMAGE;
    if (TextProperty(component, "BevelOuter") != "bvNone") ex_style |= WS_EX_STATICEDGE;
    text = TextProperty(component, "Caption");
  } else if (kind == "tabs") {
    window_class = WC_TABCONTROLA;
    style |= WS_TABSTOP;
  }
  if (EffectiveVisible(component)) style |= WS_VISIBLE;
  if (component.HasProperty("Enabled") && !BooleanProperty(component, "Enabled")) {
    style |= WS_DISABLED;
  }
  const POINT at = AbsolutePosition(component);
  int height = IntegerProperty(component, "Height");
  if (kind == "combo") height += 200;
  control->window = CreateWindowExA(ex_style, window_class, text.c_str(), style, at.x, at.y,
                                    IntegerProperty(component, "Width"), height, window_, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
  if (control->window == nullptr) {
    form_.Runtime().ctx.Log.Write("The control " + component.Name() + " could not be created");
    return;
  }
  control->font = FontOf(component);
  SendMessageA(control->window, WM_SETFONT, reinterpret_cast<WPARAM>(control->font), FALSE);
  platform::SetSubclass(control->window, ControlProc, 1, reinterpret_cast<DWORD_PTR>(this));
  Control& created = *control;
  controls_.push_back(std::move(control));
  ApplyAll(created);
}

// ---- Model to windows ---------------------------------------------------------------------------

void Win32DialogWindow::ApplyAll(Control& control) {
  const std::string& kind = control.kind;
  TDialogComponent& c = *control.component;
  if (kind == "memo" || kind == "rich") {
    if (kind == "rich") SendMessageA(control.window, EM_SETEVENTMASK, 0, ENM_CHANGE);
    ApplyProperty(control, "MaxLength");
    ApplyProperty(control, "Lines");
  }
  if (kind == "check" || kind == "radio") ApplyProperty(control, "Checked");
  if (kind == "progress" || kind == "track" || kind == "updown") {
    ApplyProperty(control, "Max");
    ApplyProperty(control, c.InheritsFrom("TGauge") ? "Progress" : "Position");
  }
  if (kind == "edit") ApplyProperty(control, "MaxLength");
  if (kind == "combo" || kind == "list" || kind == "checklist") ApplyProperty(control, "Items");
  if (kind == "combo") ApplyProperty(control, "Text");
  if (kind == "tree" && Tag(c) == 1) {
    // The feature tree shows each component's state as its image.
    HIMAGELIST images = display_.Features().Get();
    if (images != nullptr) TreeView_SetImageList(control.window, images, TVSIL_NORMAL);
  }
  if (kind == "checklist") {
    {
      // Switching check boxes on unchecks every item: that is no user's click.
      const ScopedFlag syncing(syncing_);
      ListView_SetExtendedListViewStyle(control.window, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    }
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = std::max(10, IntegerProperty(c, "Width") - GetSystemMetrics(SM_CXVSCROLL) - 4);
    SendMessageA(control.window, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    ApplyProperty(control, "Items");
  }
  if (kind == "tabs") {
    int index = 0;
    for (const TDialogComponent* sheet : c.Children()) {
      if (!sheet->InheritsFrom("TTabSheet")) continue;
      std::string caption = TextProperty(*sheet, "Caption");
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption.data();
      SendMessageA(control.window, TCM_INSERTITEMA, index++, reinterpret_cast<LPARAM>(&item));
    }
  }
  ApplyState(control);
}

void Win32DialogWindow::ApplyProperty(Control& control, const std::string& property) {
  HWND window = control.window;
  TDialogComponent& c = *control.component;
  const std::string& kind = control.kind;
  const ScopedFlag syncing(syncing_);
  if (property == "Caption" || (property == "Text" && kind != "combo")) {
    const std::string text = TextProperty(c, property);
    if (WindowText(window) != text) SetWindowTextA(window, text.c_str());
  } else if (property == "Text" && kind == "combo") {
    const std::string text = TextProperty(c, "Text");
    const LRESULT index = SendMessageA(window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    if (index != CB_ERR) {
      SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    } else if (WindowText(window) != text) {
      SetWindowTextA(window, text.c_str());
    }
  } else if (property == "ItemIndex" && kind == "combo") {
    SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(IntegerProperty(c, "ItemIndex")), 0);
  } else if (property == "Lines" && (kind == "memo" || kind == "rich")) {
    if (form_.State(c).RichText.empty()) {
      const std::string text = JoinLines(c.StringsProperty("Lines"), false);
      if (WindowText(window) != text) SetWindowTextA(window, text.c_str());
    }
  } else if (property == "Items") {
    const std::vector<std::string> items = c.StringsProperty("Items");
    if (kind == "combo" && c.InheritsFrom("TComboBox")) {
      SendMessageA(window, CB_RESETCONTENT, 0, 0);
      for (const std::string& item : items) {
        SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      }
      ApplyProperty(control, "Text");
    } else if (kind == "list" && c.InheritsFrom("TListBox")) {
      SendMessageA(window, LB_RESETCONTENT, 0, 0);
      for (const std::string& item : items) {
        SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      }
      ApplyState(control);
    } else if (kind == "checklist") {
      ListView_DeleteAllItems(window);
      for (size_t i = 0; i < items.size(); ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<char*>(items[i].c_str());
        SendMessageA(window, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
      }
      ApplyState(control);
    }
  } else if (property == "Enabled") {
    EnableWindow(window, BooleanProperty(c, "Enabled"));
  } else if (property == "Visible" || property == "ActivePage") {
    for (const auto& other : controls_) {
      ShowWindow(other->window, EffectiveVisible(*other->component) ? SW_SHOW : SW_HIDE);
    }
  } else if (property == "Checked") {
    SendMessageA(window, BM_SETCHECK, BooleanProperty(c, "Checked") ? BST_CHECKED : BST_UNCHECKED,
                 0);
  } else if (property == "Position" || property == "Progress" || property == "Max" ||
             property == "Min") {
    const int minimum =
        c.InheritsFrom("TGauge") ? IntegerProperty(c, "MinValue") : IntegerProperty(c, "Min");
    const int maximum =
        c.InheritsFrom("TGauge") ? IntegerProperty(c, "MaxValue") : IntegerProperty(c, "Max");
    const int position = IntegerProperty(c, c.InheritsFrom("TGauge") ? "Progress" : "Position");
    if (kind == "progress") {
      SendMessageA(window, PBM_SETRANGE32, minimum, maximum);
      SendMessageA(window, PBM_SETPOS, position, 0);
    } else if (kind == "track") {
      SendMessageA(window, TBM_SETRANGEMIN, FALSE, minimum);
      SendMessageA(window, TBM_SETRANGEMAX, FALSE, maximum);
      SendMessageA(window, TBM_SETPOS, TRUE, position);
    } else if (kind == "updown") {
      SendMessageA(window, UDM_SETRANGE32, minimum, maximum);
      SendMessageA(window, UDM_SETPOS32, 0, position);
    }
  } else if (property == "ReadOnly" && (kind == "edit" || kind == "memo" || kind == "rich")) {
    SendMessageA(window, EM_SETREADONLY, BooleanProperty(c, "ReadOnly"), 0);
  } else if (property == "MaxLength" && (kind == "edit" || kind == "memo" || kind == "rich")) {
    const int length = IntegerProperty(c, "MaxLength");
    if (kind == "rich") {
      SendMessageA(window, EM_EXLIMITTEXT, 0, length > 0 ? length : 0x7FFFFFFE);
    } else {
      SendMessageA(window, EM_SETLIMITTEXT, length > 0 ? length : 0, 0);
    }
  } else if (property == "Left" || property == "Top" || property == "Width" ||
             property == "Height") {
    const POINT at = AbsolutePosition(c);
    int height = IntegerProperty(c, "Height");
    if (kind == "combo") height += 200;
    SetWindowPos(window, nullptr, at.x, at.y, IntegerProperty(c, "Width"), height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (property.starts_with("Font.")) {
    control.font = FontOf(c);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(control.font), TRUE);
  } else if (property == "Color" || property.starts_with("Brush.") ||
             property.starts_with("Pen.")) {
    InvalidateRect(window, nullptr, TRUE);
  }
}

void Win32DialogWindow::FillTree(Control& control) {
  const ControlState& state = form_.State(*control.component);
  TreeView_DeleteAllItems(control.window);
  control.tree_items.clear();
  std::vector<TreeNodeItem> nodes = state.Nodes;
  if (nodes.empty() && control.component->InheritsFrom("TPTShellTree") && !state.Location.empty()) {
    TreeNodeItem location;
    location.Text = state.Location;
    nodes.push_back(std::move(location));
  }
  struct Walker {
    Control& control;
    void Add(const std::vector<TreeNodeItem>& level, HTREEITEM parent, std::vector<size_t>& path) {
      for (size_t i = 0; i < level.size(); ++i) {
        path.push_back(i);
        TVINSERTSTRUCTA insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.pszText = const_cast<char*>(level[i].Text.c_str());
        insert.item.iImage = level[i].ImageIndex < 0 ? I_IMAGENONE : level[i].ImageIndex;
        insert.item.iSelectedImage =
            level[i].SelectedIndex < 0 ? I_IMAGENONE : level[i].SelectedIndex;
        HTREEITEM item = reinterpret_cast<HTREEITEM>(
            SendMessageA(control.window, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
        control.tree_items.emplace_back(item, path);
        Add(level[i].Children, item, path);
        TreeView_Expand(control.window, item, TVE_EXPAND);
        path.pop_back();
      }
    }
  };
  std::vector<size_t> path;
  Walker{control}.Add(nodes, TVI_ROOT, path);
  for (const auto& [item, item_path] : control.tree_items) {
    if (item_path == state.SelectedNode) TreeView_SelectItem(control.window, item);
  }
}

void Win32DialogWindow::LoadPicture(Control& control) {
  TDialogComponent& c = *control.component;
  RunContext& ctx = form_.Runtime().ctx;
  std::string bytes;
  const std::string& file = form_.State(c).PictureFile;
  if (!file.empty()) {
    bytes = ctx.seams.file_system->ReadFile(file).value_or("");
  } else {
    for (const char* property : {"Picture.Data", "PngImage.Data"}) {
      const std::optional<FormValue> data = c.PropertyValue(property);
      if (!data || data->text.empty()) continue;
      try {
        bytes = std::string(property == std::string_view("Picture.Data")
                                ? ReadPictureData(data->text).GraphicData
                                : data->text);
      } catch (const Exception& error) {
        ctx.Log.Write("The picture of " + c.Name() + " is damaged: " + error.what());
      }
      break;
    }
  }
  const std::string_view picture = PictureFileBytes(bytes);
  if (picture.empty()) return;
  GdiBitmap bitmap;
  try {
    bitmap = LoadPictureBitmap(picture, BackgroundOf(c));
  } catch (const Exception& error) {
    ctx.Log.Write("The picture of " + c.Name() + " cannot be shown: " + error.what());
    return;
  }
  if (!bitmap) {
    ctx.Log.Write("The picture of " + c.Name() + " cannot be read by the system");
    return;
  }
  // The control takes the new picture before the old one is deleted.
  if (control.kind == "button") {
    SetWindowLongPtrA(control.window, GWL_STYLE,
                      GetWindowLongPtrA(control.window, GWL_STYLE) | BS_BITMAP);
    SendMessageA(control.window, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
  } else {
    SendMessageA(control.window, STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(bitmap.get()));
  }
  control.bitmap = std::move(bitmap);
}

void Win32DialogWindow::ApplyState(Control& control) {
  TDialogComponent& c = *control.component;
  ControlState& state = form_.State(c);
  HWND window = control.window;
  const ScopedFlag syncing(syncing_);
  if (control.kind == "list") {
    if (!c.InheritsFrom("TListBox")) {
      SendMessageA(window, LB_RESETCONTENT, 0, 0);
      const bool folders = !c.InheritsFrom("TFileListBox");
      for (const std::string& name : FolderEntries(state.Location, folders)) {
        SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      }
    } else {
      for (size_t i = 0; i < state.Selected.size(); ++i) {
        SendMessageA(window, LB_SETSEL, state.Selected[i], static_cast<LPARAM>(i));
      }
      if (!BooleanProperty(c, "MultiSelect")) {
        SendMessageA(window, LB_SETCURSEL, static_cast<WPARAM>(state.ItemIndex), 0);
      }
    }
  } else if (control.kind == "checklist") {
    for (size_t i = 0; i < state.Checked.size(); ++i) {
      ListView_SetCheckState(window, static_cast<int>(i), state.Checked[i]);
    }
  } else if (control.kind == "tree") {
    FillTree(control);
  } else if (control.kind == "progress" && c.InheritsFrom("TProgressBar")) {
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    const bool marquee = (style & PBS_MARQUEE) != 0;
    if (state.Marquee != marquee) {
      SetWindowLongPtrA(window, GWL_STYLE,
                        state.Marquee ? style | PBS_MARQUEE : style & ~PBS_MARQUEE);
      SendMessageA(window, PBM_SETMARQUEE, state.Marquee, 100);
    }
  } else if (control.kind == "combo" && !c.InheritsFrom("TComboBox")) {
    SendMessageA(window, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> entries;
    if (c.InheritsFrom("TDriveComboBox")) {
      entries = DriveRoots();
    } else if (!state.Location.empty()) {
      entries.push_back(state.Location);
    }
    for (const std::string& entry : entries) {
      SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SendMessageA(window, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(state.Location.c_str()));
  } else if (control.kind == "html") {
    std::string text = state.DocumentText;
    if (!state.Document.empty()) {
      const std::string page =
          form_.Runtime().ctx.seams.file_system->ReadFile(state.Document).value_or("");
      text = HtmlToText(page);
      if (std::optional<MetaRefreshTag> refresh = FindMetaRefresh(page)) {
        form_.MetaRefresh(c, refresh->Delay, refresh->Url);
        SyncMetaTimer();
      }
    }
    SetWindowTextA(window, text.c_str());
  } else if (control.kind == "rich" && !state.RichText.empty()) {
    std::string_view rest = state.RichText;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rest), 0, StreamIn};
    SendMessageA(window, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  } else if (control.kind == "image" || control.kind == "button") {
    LoadPicture(control);
  } else if (control.kind == "panel" && c.InheritsFrom("TFlashFrame")) {
    SetWindowTextA(window, state.Document.empty() ? TextProperty(c, "Caption").c_str()
                                                  : ExtractFileName(state.Document).c_str());
  }
}

void Win32DialogWindow::OnPropertyChanged(TDialogComponent& component,
                                          const std::string& property) {
  if (window_ == nullptr) return;
  if (&component == &form_.Form().Form()) {
    const ScopedFlag syncing(syncing_);
    if (property == "Caption") SetWindowTextA(window_, TextProperty(component, "Caption").c_str());
    if (property == "Left" || property == "Top") {
      SetWindowPos(window_, nullptr, IntegerProperty(component, "Left"),
                   IntegerProperty(component, "Top"), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (property.starts_with("GlassFrame.")) ApplyGlassFrame();
    if (property == "Color" || property.starts_with("GlassFrame.")) {
      InvalidateRect(window_, nullptr, TRUE);
    }
    return;
  }
  if (Control* control = Find(component)) {
    ApplyProperty(*control, property);
  } else {
    // A component created at run time (the glass band) gets its window when it first changes.
    CreateControl(component);
  }
}

void Win32DialogWindow::OnStateChanged(TDialogComponent& component) {
  if (Control* control = Find(component)) ApplyState(*control);
}

FeatureMenuAction Win32DialogWindow::ShowFeatureMenu(TDialogComponent& tree, bool at_cursor) {
  Control* control = Find(tree);
  if (control == nullptr || control->kind != "tree") return FeatureMenuAction::kNone;
  POINT at{};
  if (at_cursor) {
    GetCursorPos(&at);
  } else {
    // The bottom-right corner of the selected node's text.
    HTREEITEM selected = TreeView_GetSelection(control->window);
    RECT text{};
    if (selected != nullptr) TreeView_GetItemRect(control->window, selected, &text, TRUE);
    at = {text.right, text.bottom};
    ClientToScreen(control->window, &at);
  }
  return TrackFeatureMenu(window_, at, FeatureMenuEntries(form_.Runtime().ctx),
                          display_.Features());
}

bool Win32DialogWindow::FitMemoScrollBars(TDialogComponent& memo) {
  Control* control = Find(memo);
  if (control == nullptr || control->window == nullptr) return false;
  HWND window = control->window;
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, control->font);
  static constexpr char kSample[] =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{};
  GetTextExtentPoint32A(dc, kSample, 62, &extent);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  const double char_width = extent.cx / 62.0;
  const int char_height = extent.cy;
  const bool word_wrap = BooleanProperty(memo, "WordWrap");
  const std::vector<std::string> lines = memo.StringsProperty("Lines");
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  ShowScrollBar(window, SB_BOTH, TRUE);
  display_.ProcessMessages();
  RECT client{};
  GetClientRect(window, &client);
  const int line_count = static_cast<int>(SendMessageA(window, EM_GETLINECOUNT, 0, 0));
  const int needed_width = static_cast<int>(longest * char_width) + 1;
  const int needed_height = line_count * char_height;
  const bool horizontal = !word_wrap && needed_width >= client.right;
  const bool vertical = needed_height + 1 >= client.bottom;
  ShowScrollBar(window, SB_HORZ, horizontal);
  ShowScrollBar(window, SB_VERT, vertical);
  display_.ProcessMessages();
  return vertical;
}

// ---- Windows to model ---------------------------------------------------------------------------

void Win32DialogWindow::Command(Control& control, int code) {
  TDialogComponent& c = *control.component;
  ControlState& state = form_.State(c);
  HWND window = control.window;
  const std::string& kind = control.kind;
  if (kind == "button" && code == BN_CLICKED) {
    form_.Click(c);
  } else if (kind == "check" && code == BN_CLICKED) {
    {
      const ScopedFlag syncing(syncing_);
      SetBooleanProperty(c, "Checked", SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED);
    }
    form_.Click(c);
  } else if (kind == "radio" && code == BN_CLICKED) {
    for (const auto& other : controls_) {
      if (other->kind == "radio" && other->component->Parent() == c.Parent()) {
        SetBooleanProperty(*other->component, "Checked", other.get() == &control);
      }
    }
    form_.Click(c);
  } else if ((kind == "label" || kind == "image" || kind == "shape") && code == STN_CLICKED) {
    if (kind == "shape") {
      form_.MouseUp(c);
    } else {
      form_.Click(c);
    }
  } else if ((kind == "edit" || kind == "memo" || kind == "rich") && code == EN_CHANGE) {
    if (syncing_) return;
    {
      const ScopedFlag syncing(syncing_);
      if (kind == "edit") {
        c.SetPropertyText("Text", WindowText(window));
      } else {
        c.SetStringsProperty("Lines", SplitLines(WindowText(window)));
      }
    }
    form_.Change(c);
  } else if (kind == "combo" && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
    if (syncing_) return;
    std::string text;
    const LRESULT index = SendMessageA(window, CB_GETCURSEL, 0, 0);
    if (code == CBN_SELCHANGE && index != CB_ERR) {
      text.resize(static_cast<size_t>(SendMessageA(window, CB_GETLBTEXTLEN, index, 0)) + 1);
      const LRESULT length =
          SendMessageA(window, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
      text = platform::BufferText(text.data(), static_cast<size_t>(std::max<LRESULT>(length, 0)),
                                  text.size());
    } else {
      text = WindowText(window);
    }
    {
      const ScopedFlag syncing(syncing_);
      if (c.InheritsFrom("TComboBox")) {
        SetProperty(c, "Text", text);
        if (code == CBN_SELCHANGE) SetIntegerProperty(c, "ItemIndex", static_cast<int>(index));
      } else {
        state.Location = text;
      }
    }
    if (code == CBN_SELCHANGE && c.InheritsFrom("TComboBox")) form_.Click(c);
    form_.Change(c);
  } else if (kind == "list" && code == LBN_SELCHANGE) {
    if (syncing_) return;
    const LRESULT index = SendMessageA(window, LB_GETCARETINDEX, 0, 0);
    std::string item;
    if (index >= 0) {
      item.resize(static_cast<size_t>(SendMessageA(window, LB_GETTEXTLEN, index, 0)) + 1);
      const LRESULT length =
          SendMessageA(window, LB_GETTEXT, index, reinterpret_cast<LPARAM>(item.data()));
      item = platform::BufferText(item.data(), static_cast<size_t>(std::max<LRESULT>(length, 0)),
                                  item.size());
    }
    if (c.InheritsFrom("TListBox")) {
      const int count = static_cast<int>(SendMessageA(window, LB_GETCOUNT, 0, 0));
      state.Selected.assign(static_cast<size_t>(std::max(count, 0)), false);
      for (int i = 0; i < count; ++i) {
        state.Selected[static_cast<size_t>(i)] = SendMessageA(window, LB_GETSEL, i, 0) > 0;
      }
      state.ItemIndex = static_cast<int>(index);
      form_.Click(c);
    } else if (c.InheritsFrom("TFileListBox")) {
      state.FileName = AddBackslash(state.Location) + item;
      form_.Change(c);
    } else {
      state.Location = AddBackslash(AddBackslash(state.Location) + item);
      if (c.InheritsFrom("TPTShellList")) {
        form_.FolderChanged(c);
      } else {
        form_.Change(c);
      }
    }
  }
}

bool Win32DialogWindow::Notify(Control& control, const NMHDR& header) {
  TDialogComponent& c = *control.component;
  ControlState& state = form_.State(c);
  if (syncing_) return false;
  if (control.kind == "checklist" && header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    if (change.iItem < 0 || !(change.uChanged & LVIF_STATE)) return false;
    const size_t item = static_cast<size_t>(change.iItem);
    if ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) {
      if (state.Checked.size() <= item) state.Checked.resize(item + 1, false);
      state.Checked[item] = ListView_GetCheckState(control.window, change.iItem) != 0;
      form_.ClickCheck(c);
    }
    if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED)) {
      state.ItemIndex = change.iItem;
      form_.Click(c);
    }
  } else if (control.kind == "tree" && header.code == TVN_SELCHANGEDA) {
    const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
    for (const auto& [item, path] : control.tree_items) {
      if (item == change.itemNew.hItem) state.SelectedNode = path;
    }
    form_.Change(c);
  } else if (control.kind == "tree" && header.code == NM_CLICK) {
    TVHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    ScreenToClient(control.window, &hit.pt);
    TreeView_HitTest(control.window, &hit);
    const bool on_icon = hit.hItem != nullptr && (hit.flags & TVHT_ONITEMICON) != 0;
    // The clicked node is selected before the handler looks at the selection (the tree would
    // select it only after this notification).
    if (on_icon) TreeView_SelectItem(control.window, hit.hItem);
    form_.CurrentEvent().OnIcon = on_icon;
    form_.MouseUp(c);
    // The handler may have filled the tree anew: the tree's own handling of the click, which
    // holds the old item, is skipped.
    return on_icon;
  } else if (control.kind == "tabs" && header.code == TCN_SELCHANGE) {
    const int selected = TabCtrl_GetCurSel(control.window);
    int index = 0;
    for (const TDialogComponent* sheet : c.Children()) {
      if (sheet->InheritsFrom("TTabSheet") && index++ == selected) {
        SetProperty(c, "ActivePage", sheet->Name());
      }
    }
  }
  return false;
}

void Win32DialogWindow::ScrollCheck(Control& control) {
  TDialogComponent& c = *control.component;
  if (&c != form_.HookedMemo && &c != form_.HookedRichEdit) return;
  if (IntegerProperty(c, "MaxLength") == kReadToEndLength) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(control.window, SB_VERT, &info);
  const int remaining = info.nMax - info.nPos;
  if (remaining < 0 || static_cast<int>(info.nPage) >= remaining) form_.ScrolledToEnd(c);
}

void Win32DialogWindow::SyncMetaTimer() {
  if (window_ == nullptr) return;
  if (form_.MetaTimerEnabled && !meta_timer_set_) {
    SetTimer(window_, kMetaTimer, static_cast<UINT>(std::max(form_.MetaTimerInterval, 1)), nullptr);
    meta_timer_set_ = true;
  } else if (!form_.MetaTimerEnabled && meta_timer_set_) {
    KillTimer(window_, kMetaTimer);
    meta_timer_set_ = false;
  }
}

// With desktop composition the frame itself reaches over the glass margins; without it, on
// themed systems, the margins are painted in the caption's colour instead.
void Win32DialogWindow::ApplyGlassFrame() {
  RunContext& ctx = form_.Runtime().ctx;
  if (!ctx.seams.system_info->DwmCompositionEnabled().value_or(false)) return;
  const TDialogComponent& model = form_.Form().Form();
  if (!IsGlassActive(ctx, display_, model, false)) {
    display_.ExtendFrameIntoClient(window_, 0, 0, 0, 0);
  } else if (BooleanProperty(model, "GlassFrame.SheetOfGlass")) {
    display_.ExtendFrameIntoClient(window_, -1, -1, -1, -1);
  } else {
    display_.ExtendFrameIntoClient(window_, IntegerProperty(model, "GlassFrame.Left"),
                                   IntegerProperty(model, "GlassFrame.Right"),
                                   IntegerProperty(model, "GlassFrame.Top"),
                                   IntegerProperty(model, "GlassFrame.Bottom"));
  }
}

void Win32DialogWindow::PaintGlass(HDC dc) {
  RunContext& ctx = form_.Runtime().ctx;
  const TDialogComponent& model = form_.Form().Form();
  HBRUSH brush = nullptr;
  if (ctx.seams.system_info->DwmCompositionEnabled().value_or(false)) {
    // Black is what the composited frame shows through as glass.
    if (IsGlassActive(ctx, display_, model, false)) {
      brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    }
  } else if (IsGlassActive(ctx, display_, model, true)) {
    brush = Brush(GetSysColor(form_.WindowIsActive() ? COLOR_GRADIENTACTIVECAPTION
                                                     : COLOR_GRADIENTINACTIVECAPTION));
  }
  if (brush == nullptr) return;
  RECT client{};
  GetClientRect(window_, &client);
  if (BooleanProperty(model, "GlassFrame.SheetOfGlass")) {
    FillRect(dc, &client, brush);
    return;
  }
  const int left = IntegerProperty(model, "GlassFrame.Left");
  const int top = IntegerProperty(model, "GlassFrame.Top");
  const int right = IntegerProperty(model, "GlassFrame.Right");
  const int bottom = IntegerProperty(model, "GlassFrame.Bottom");
  const RECT bands[] = {{0, 0, client.right, top},
                        {0, client.bottom - bottom, client.right, client.bottom},
                        {0, 0, left, client.bottom},
                        {client.right - right, 0, client.right, client.bottom}};
  for (const RECT& band : bands) FillRect(dc, &band, brush);
}

// ---- Window procedures --------------------------------------------------------------------------

LRESULT CALLBACK Win32DialogWindow::WindowProc(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Win32DialogWindow*>(create->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<Win32DialogWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ != window) {
    return DefWindowProcA(window, message, wparam, lparam);
  }
  try {
    return self->HandleMessage(message, wparam, lparam);
  } catch (const std::exception& error) {
    self->form_.Runtime().ctx.Log.Write(std::string("Dialog ") + self->form_.Hint() + ": " +
                                        error.what());
    return 0;
  }
}

LRESULT CALLBACK Win32DialogWindow::ControlProc(HWND window, UINT message, WPARAM wparam,
                                                LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32DialogWindow*>(data);
  Control* control = self->Find(window);
  if (control == nullptr) return platform::DefaultSubclassProc(window, message, wparam, lparam);
  try {
    return self->HandleControlMessage(*control, window, message, wparam, lparam);
  } catch (const std::exception& error) {
    self->form_.Runtime().ctx.Log.Write(std::string("Dialog ") + self->form_.Hint() + ": " +
                                        error.what());
    return 0;
  }
}

LRESULT Win32DialogWindow::HandleControlMessage(Control& control, HWND window, UINT message,
                                                WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCDESTROY) {
    platform::RemoveSubclass(window, ControlProc, 1);
    return platform::DefaultSubclassProc(window, message, wparam, lparam);
  }
  if (message == WM_KEYUP && control.component->InheritsFrom("TMaskEdit")) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    form_.State(*control.component).TextSelected = start != end;
  }
  TDialogComponent& component = *control.component;
  const LRESULT result = platform::DefaultSubclassProc(window, message, wparam, lparam);
  if (message == WM_KEYUP) {
    form_.KeyUp(component, static_cast<int>(wparam));
  } else if ((message == WM_KEYDOWN || message == WM_VSCROLL || message == WM_MOUSEWHEEL) &&
             (control.kind == "memo" || control.kind == "rich")) {
    ScrollCheck(control);
  }
  SyncMetaTimer();
  return result;
}

LRESULT Win32DialogWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (lparam == 0 && HIWORD(wparam) == platform::kThumbButtonClicked) {
        // The taskbar's thumb-bar button shows the About box, as the system menu's entry.
        form_.ShowAbout();
        return 0;
      }
      if (Control* control = Find(reinterpret_cast<HWND>(lparam))) {
        Command(*control, HIWORD(wparam));
        SyncMetaTimer();
      }
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      LRESULT handled = 0;
      if (Control* control = Find(header->hwndFrom)) {
        handled = Notify(*control, *header) ? TRUE : 0;
        SyncMetaTimer();
      }
      return handled;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (Control* control = Find(reinterpret_cast<HWND>(lparam));
          control && control->kind == "track") {
        {
          const ScopedFlag syncing(syncing_);
          SetIntegerProperty(*control->component, "Position",
                             static_cast<int>(SendMessageA(control->window, TBM_GETPOS, 0, 0)));
        }
        form_.Change(*control->component);
      }
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      Control* control = Find(reinterpret_cast<HWND>(lparam));
      if (control == nullptr) break;
      const TDialogComponent& c = *control->component;
      SetTextColor(
          dc, ToColorRef(NamedIntegerProperty(c, "Font.Color"), GetSysColor(COLOR_WINDOWTEXT)));
      if (control->kind == "edit" || control->kind == "memo" || control->kind == "html") {
        const COLORREF colour =
            ToColorRef(NamedIntegerProperty(c, "Color"), GetSysColor(COLOR_WINDOW));
        SetBkColor(dc, colour);
        return reinterpret_cast<LRESULT>(Brush(colour));
      }
      const COLORREF colour = BackgroundOf(c);
      SetBkColor(dc, colour);
      return reinterpret_cast<LRESULT>(Brush(colour));
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (Control* control = Find(draw->hwndItem)) {
        const TDialogComponent& c = *control->component;
        RECT area = draw->rcItem;
        if (TextProperty(c, "Brush.Style") != "bsClear") {
          FillRect(draw->hDC, &area,
                   Brush(ToColorRef(NamedIntegerProperty(c, "Brush.Color"), 0xFFFFFF)));
        }
        if (TextProperty(c, "Pen.Style") != "psClear") {
          FrameRect(draw->hDC, &area, Brush(ToColorRef(NamedIntegerProperty(c, "Pen.Color"), 0)));
        }
      }
      return TRUE;
    }
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window_, &client);
      FillRect(reinterpret_cast<HDC>(wparam), &client,
               Brush(ToColorRef(NamedIntegerProperty(form_.Form().Form(), "Color"),
                                GetSysColor(COLOR_BTNFACE))));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      PaintGlass(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_TIMER:
      if (wparam == kTimer1 && form_.Timer1Enabled) {
        form_.Timer1Timer();
      } else if (wparam == kMetaTimer) {
        KillTimer(window_, kMetaTimer);
        meta_timer_set_ = false;
        form_.MetaTimerTimer();
        SyncMetaTimer();
      }
      return 0;
    case WM_CLOSE:
      if (form_.FormCloseQuery()) Hide();
      return 0;
    case WM_SYSCOMMAND:
      if (wparam == kAboutCommand) {
        form_.ShowAbout();
        return 0;
      }
      if ((wparam & 0xFFF0) == SC_MINIMIZE) {
        const LRESULT result = DefWindowProcA(window_, message, wparam, lparam);
        form_.FormMinimized();
        return result;
      }
      break;
    case WM_NCHITTEST: {
      const LRESULT hit = DefWindowProcA(window_, message, wparam, lparam);
      if (hit != HTCLIENT) return hit;
      POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      ScreenToClient(window_, &point);
      return form_.OnGlass(point.x, point.y) ? HTCAPTION : hit;
    }
    case WM_DWMCOMPOSITIONCHANGED:
      ApplyGlassFrame();
      InvalidateRect(window_, nullptr, TRUE);
      break;
    case WM_ACTIVATE:
      form_.SetWindowIsActive(LOWORD(wparam) != WA_INACTIVE);
      InvalidateRect(window_, nullptr, TRUE);
      break;
    case WM_MOVE:
      if (!syncing_ && !IsIconic(window_)) {
        RECT bounds{};
        GetWindowRect(window_, &bounds);
        const ScopedFlag syncing(syncing_);
        SetIntegerProperty(form_.Form().Form(), "Left", bounds.left);
        SetIntegerProperty(form_.Form().Form(), "Top", bounds.top);
      }
      return 0;
    case WM_SHOWWINDOW:
      if (wparam) {
        RunContext& ctx = form_.Runtime().ctx;
        if (IsWindows7OrLater(ctx)) {
          // Commands from the taskbar's thumb-bar buttons reach the window also when elevated.
          using FilterFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
          constexpr DWORD kAllow = 1;
          if (auto filter = platform::SystemFunction<FilterFunction>(
                  "user32.dll", "ChangeWindowMessageFilterEx")) {
            filter(window_, WM_COMMAND, kAllow, nullptr);
          }
        }
        form_.FormShow();
        ApplyGlassFrame();
        const TDialogComponent& model = form_.Form().Form();
        if (BooleanProperty(model, "GlassFrame.Enabled") &&
            (IntegerProperty(model, "GlassFrame.Top") > 0 ||
             BooleanProperty(model, "GlassFrame.SheetOfGlass")) &&
            display_.ThemesActive()) {
          display_.HideFrameCaption(window_);
        }
        for (const auto& control : controls_) {
          if (control->kind == "edit" && WantsFolderAutoComplete(form_, *control->component)) {
            display_.EnableFolderAutoComplete(control->window);
          }
        }
        SyncMetaTimer();
      }
      break;
    case WM_DESTROY:
      // Destroyed from outside the runtime: the form has no window any more.
      for (const auto& control : controls_) control->window = nullptr;
      window_ = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

}  // namespace qex
