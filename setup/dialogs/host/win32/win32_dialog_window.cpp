/*
 * Builds the real window of a dialog form and one child window for each component that has a view,
 * and keeps them in step with the form's model. Create reads the model and makes everything; later
 * changes arrive through the two callbacks set on the form and are passed to the control
 * concerned, its view having the first say. syncing_ is raised while the model is written to the
 * windows, so that the message handling does not take the echo for user input. controls_ ties
 * component, view and window together and is searched from either side. Destroy and Create may be
 * run again at any time, since the model holds what the windows show.
 */
#include "setup/dialogs/host/win32/win32_dialog_window.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/common_controls.h"
#include "platform/win32/program_icon.h"
#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/controls/aero/on_glass.h"
#include "setup/dialogs/controls/win32/win32_theme_drawing.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/win32/win32_dialog_display.h"
#include "setup/dialogs/host/win32/win32_glass_frame.h"
#include "setup/dialogs/host/win32/win32_wizard_artwork.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/text/scoped_flag.h"
#include "setup/text/text.h"

namespace qex {

namespace {

constexpr char kWindowClass[] = "QexPoolTemplate";
constexpr char kAboutItem[] = "About Kestrova Wizard...";

}  // namespace

// The callbacks hold this object's address, so it must stay where it is as long as they are set.
// They are in place before Create and do nothing harmful there: a property change that finds
// window_ null is simply left in the model.
Win32DialogWindow::Win32DialogWindow(TPoolTemplate& form, Win32DialogDisplay& display)
    : form_(form), display_(display) {
  form_.OnPropertyChanged = [this](TDialogComponent& component, const std::string& property) {
    OnPropertyChanged(component, property);
  };
  form_.OnStateChanged = [this](TDialogComponent& component) { OnStateChanged(component); };
  Create();
}

// The callbacks go first, so that nothing the form does during the destruction can call into an
// object that is ending.
Win32DialogWindow::~Win32DialogWindow() {
  form_.OnPropertyChanged = nullptr;
  form_.OnStateChanged = nullptr;
  Destroy();
}

platform::WindowHandle Win32DialogWindow::Handle() {
  return reinterpret_cast<platform::WindowHandle>(window_);
}

bool Win32DialogWindow::Exists() { return window_ != nullptr && IsWindow(window_); }

// Pointers to a Win32Control and window handles from before are invalid afterwards, because
// Destroy empties controls_.
void Win32DialogWindow::Recreate() {
  Destroy();
  Create();
}

void Win32DialogWindow::Show() {
  if (window_ == nullptr) return;
  // Sends WM_SHOWWINDOW before it returns, so Shown has already run when the window is brought to
  // the front.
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

// Also works for windows of other programs or a null handle: a failed call leaves the name empty,
// which does not match. A name too long for the buffer is cut at 63 characters, still longer than
// the 15 of kWindowClass.
bool Win32DialogWindow::IsDialogWindow(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  return strcmp(name, kWindowClass) == 0;
}

// Null both for a component without an entry and for one whose window was destroyed from outside.
HWND Win32DialogWindow::ControlWindow(const TDialogComponent& control) const {
  for (const auto& entry : controls_) {
    if (entry->component == &control) return entry->window;
  }
  return nullptr;
}

Win32Control* Win32DialogWindow::Find(const TDialogComponent& component) {
  for (const auto& entry : controls_) {
    if (entry->component == &component) return entry.get();
  }
  return nullptr;
}

Win32Control* Win32DialogWindow::Find(HWND window) {
  // After a destruction from outside the entries hold null handles; without this check a null
  // argument would match the first of them.
  if (window == nullptr) return nullptr;
  for (const auto& entry : controls_) {
    if (entry->window == window) return entry.get();
  }
  return nullptr;
}

bool Win32DialogWindow::FitMemoScrollBars(TDialogComponent& memo) {
  Win32Control* control = Find(memo);
  if (control == nullptr || control->window == nullptr) return false;
  return control->view->FitScrollBars(*this, *control);
}

FeatureMenuAction Win32DialogWindow::ShowFeatureMenu(TDialogComponent& tree, bool at_cursor) {
  Win32Control* control = Find(tree);
  if (control == nullptr) return FeatureMenuAction::kNone;
  return control->view->ShowFeatureMenu(*this, *control, at_cursor);
}

void Win32DialogWindow::StartWindowMove() {
  if (window_ == nullptr) return;
  // A pressed mouse button may have given a control the capture, and the system's move needs it
  // for itself.
  ReleaseCapture();
  // The system's move of a window by its caption: it follows the mouse until the button is up.
  SendMessageA(window_, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

// ---- Creation -----------------------------------------------------------------------------------

void Win32DialogWindow::Create() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA window_class{};
  // The class is registered by the first dialog of the process, and later ones find it here.
  if (!GetClassInfoExA(instance, kWindowClass, &window_class)) {
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The setup's own icon on the window's caption and its taskbar button.
    window_class.hIcon = platform::ProgramIcon();
    window_class.hIconSm = platform::SmallProgramIcon();
    window_class.lpszClassName = kWindowClass;
    RegisterClassExA(&window_class);
  }
  const TDialogComponent& model = form_.Form().Form();
  // A form with bsDialog gets the modal frame and never a minimise box, even if its BorderIcons
  // ask for one.
  const bool dialog_border = TextProperty(model, "BorderStyle") == "bsDialog";
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (!dialog_border &&
      TextProperty(model, "BorderIcons").find("biMinimize") != std::string::npos) {
    style |= WS_MINIMIZEBOX;
  }
  const DWORD ex_style =
      WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | (dialog_border ? WS_EX_DLGMODALFRAME : 0);
  // The model gives the client area, the system wants the outer size. AdjustWindowRectEx moves all
  // four edges outwards: with a border of 3 pixels a width of 400 becomes -3 to 403, so the outer
  // width is right minus left, 406. If either client measure is 0 or less, Width and Height are
  // used as they are, being outer sizes already.
  RECT bounds{0, 0, IntegerProperty(model, "ClientWidth"), IntegerProperty(model, "ClientHeight")};
  if (bounds.right <= 0 || bounds.bottom <= 0) {
    bounds = {0, 0, IntegerProperty(model, "Width"), IntegerProperty(model, "Height")};
  } else {
    AdjustWindowRectEx(&bounds, style, FALSE, ex_style);
  }
  // The last argument is what WindowProc picks up in WM_NCCREATE. The style has no WS_VISIBLE, so
  // the window stays hidden until Show. On failure window_ is null, and the methods that show,
  // hide or change the window check for that.
  window_ = CreateWindowExA(ex_style, kWindowClass, TextProperty(model, "Caption").c_str(), style,
                            IntegerProperty(model, "Left"), IntegerProperty(model, "Top"),
                            bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr,
                            nullptr, instance, this);
  if (window_ == nullptr) {
    form_.Runtime().ctx.Log.Write("The window of dialog " + form_.Hint() + " could not be created");
    return;
  }
  // With FALSE the system hands out this window's own copy of the menu, so the changes do not
  // touch other windows.
  HMENU menu = GetSystemMenu(window_, FALSE);
  EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, kAboutCommand, kAboutItem);
  // A menu does not take over the bitmap of an item, so the picture is kept in a member for as
  // long as the menu may draw it.
  about_picture_ = AboutItemPicture(GetSysColor(COLOR_MENU));
  MENUITEMINFOA about{};
  about.cbSize = sizeof about;
  about.fMask = MIIM_BITMAP;
  about.hbmpItem = about_picture_.get();
  SetMenuItemInfoA(menu, kAboutCommand, FALSE, &about);
  SetTimer(window_, kTimer1, static_cast<UINT>(form_.Timer1Interval), nullptr);
  for (const auto& component : form_.Form().Components()) CreateControl(*component);
  // Containers lie below the controls placed on them; the first container lowest.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->view->IsContainer() && (*it)->window) {
      SetWindowPos((*it)->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
  }
}

// The order of the steps matters. window_ is cleared first, so that WindowProc keeps the messages
// of the destruction away from HandleMessage. controls_ is emptied last, because ControlProc still
// looks up each child on WM_NCDESTROY to take off its subclass. The timers end with their window,
// hence the flag is reset.
void Win32DialogWindow::Destroy() {
  HWND window = window_;
  window_ = nullptr;
  meta_timer_set_ = false;
  if (window != nullptr && IsWindow(window)) DestroyWindow(window);
  controls_.clear();
}

// In the dialog's client coordinates even for a control on a panel, since all controls are direct
// children of the dialog. What the view adds goes to the height alone; the top left corner stays.
RECT Win32DialogWindow::ControlBounds(const Win32ControlView& view,
                                      const TDialogComponent& component) {
  const POINT at = ControlPosition(form_, component);
  return {at.x, at.y, at.x + IntegerProperty(component, "Width"),
          at.y + IntegerProperty(component, "Height") + view.ExtraHeight()};
}

void Win32DialogWindow::PlaceControl(Win32Control& control) {
  const RECT bounds = ControlBounds(*control.view, *control.component);
  SetWindowPos(control.window, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Goes over all controls, because hiding a container or changing the page also decides whether
// other components are shown.
void Win32DialogWindow::ApplyVisibility() {
  for (const auto& control : controls_) {
    ShowWindow(control->window, ControlShown(form_, *control->component) ? SW_SHOW : SW_HIDE);
  }
}

HBRUSH Win32DialogWindow::Brush(COLORREF colour) { return gdi_.Brush(colour); }

COLORREF Win32DialogWindow::BackgroundOf(const TDialogComponent& component) {
  // On the form's glass without composition, the glass's colour as the form paints it; under
  // composition the controls that can show the glass draw themselves (labels), the others keep
  // their colour.
  switch (ParentColourOnGlass(form_, component, SystemGlassFacts(form_.Runtime()))) {
    case GlassErase::kActiveCaption:
      return GlassCaptionColour(true);
    case GlassErase::kInactiveCaption:
      return GlassCaptionColour(false);
    case GlassErase::kParentBackground:
    case GlassErase::kInherited:
      break;
  }
  return ControlBackground(component);
}

bool Win32DialogWindow::LoadRichEdit() { return display_.LoadRichEdit(); }

void Win32DialogWindow::EnableFolderAutoComplete(HWND edit) {
  display_.EnableFolderAutoComplete(edit);
}

platform::LazyLibrary& Win32DialogWindow::ThemeLibrary() { return display_.ThemeLibrary(); }

HIMAGELIST Win32DialogWindow::FeatureImageList() { return display_.Features().Get(); }

// A component without a view gets no window and no entry. The entry joins controls_ only after its
// window exists, so a failed creation leaves nothing behind but the line in the log.
void Win32DialogWindow::CreateControl(TDialogComponent& component) {
  const Win32ControlView* view = Win32ViewOf(form_.ClassOf(component).View());
  if (view == nullptr) return;
  view = &view->Substitute(*this);
  auto control = std::make_unique<Win32Control>();
  control->component = &component;
  control->view = view;
  Win32WindowCreation creation = view->Creation(component);
  creation.style |= WS_CHILD | WS_CLIPSIBLINGS;
  // Visibility and enabled state are part of the creation, so the control never appears in a wrong
  // state first. A component that has no Enabled property counts as enabled.
  if (ControlShown(form_, component)) creation.style |= WS_VISIBLE;
  if (component.HasProperty("Enabled") && !BooleanProperty(component, "Enabled")) {
    creation.style |= WS_DISABLED;
  }
  const RECT bounds = ControlBounds(*view, component);
  control->window = CreateWindowExA(creation.ex_style, creation.window_class, creation.text.c_str(),
                                    creation.style, bounds.left, bounds.top,
                                    bounds.right - bounds.left, bounds.bottom - bounds.top, window_,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
  if (control->window == nullptr) {
    form_.Runtime().ctx.Log.Write("The control " + component.Name() + " could not be created");
    return;
  }
  control->font = gdi_.FontOf(component);
  SendMessageA(control->window, WM_SETFONT, reinterpret_cast<WPARAM>(control->font), FALSE);
  // The id 1 must match the one in HandleControlMessage's removal. Until the entry is added below,
  // ControlProc does not find the window and leaves its messages to the default.
  platform::SetSubclass(control->window, ControlProc, 1, reinterpret_cast<DWORD_PTR>(this));
  // Taken before the move, after which the local pointer is empty. The reference stays good when
  // controls_ grows, because the vector moves pointers and not the objects.
  Win32Control& created = *control;
  controls_.push_back(std::move(control));
  const ScopedFlag syncing(syncing_);
  view->ApplyAll(*this, created);
}

// ---- Model to windows ---------------------------------------------------------------------------

// The view shows what is its own; text, enabled state, visibility, bounds, font and colours
// are shown alike for every control.
void Win32DialogWindow::ApplyProperty(Win32Control& control, const std::string& property) {
  HWND window = control.window;
  TDialogComponent& c = *control.component;
  const ScopedFlag syncing(syncing_);
  // A view that returns true has shown the property in its own way, and the common handling below
  // must not touch it again.
  if (control.view->ApplyProperty(*this, control, property)) return;
  if (property == "Caption" || property == "Text") {
    const std::string text = TextProperty(c, property);
    // Text the user typed comes back from the model as a change. Setting the same text again would
    // throw the caret to the start and send another change notification.
    if (WindowText(window) != text) SetWindowTextA(window, text.c_str());
  } else if (property == "Enabled") {
    EnableWindow(window, BooleanProperty(c, "Enabled"));
  } else if (property == "Visible" || property == "ActivePage") {
    ApplyVisibility();
  } else if (property == "Left" || property == "Top" || property == "Width" ||
             property == "Height") {
    PlaceControl(control);
  } else if (property.starts_with("Font.")) {
    // The entry's font is replaced along with the window's, so the two stay the same; the TRUE
    // asks for an immediate redraw.
    control.font = gdi_.FontOf(c);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(control.font), TRUE);
  } else if (property == "Color" || property.starts_with("Brush.") ||
             property.starts_with("Pen.")) {
    // Nothing is handed over: the repaint asks for the colours again, and ControlColour reads them
    // from the model.
    InvalidateRect(window, nullptr, TRUE);
  }
}

void Win32DialogWindow::OnFormPropertyChanged(const std::string& property) {
  const TDialogComponent& model = form_.Form().Form();
  // SetWindowPos below causes a WM_MOVE, which must not write the position back into the model.
  const ScopedFlag syncing(syncing_);
  if (property == "Caption") SetWindowTextA(window_, TextProperty(model, "Caption").c_str());
  if (property == "Left" || property == "Top") {
    SetWindowPos(window_, nullptr, IntegerProperty(model, "Left"), IntegerProperty(model, "Top"), 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The frame is extended before the repaint is asked for, so the new painting meets the new
  // margins.
  if (property.starts_with("GlassFrame.")) ExtendGlassFrame(form_, display_, window_);
  if (property == "Color" || property.starts_with("GlassFrame.")) {
    InvalidateRect(window_, nullptr, TRUE);
  }
}

void Win32DialogWindow::OnPropertyChanged(TDialogComponent& component,
                                          const std::string& property) {
  // Without a window the change is not lost: it stays in the model, and the next Create reads it
  // from there.
  if (window_ == nullptr) return;
  if (&component == &form_.Form().Form()) return OnFormPropertyChanged(property);
  if (Win32Control* control = Find(component)) {
    ApplyProperty(*control, property);
  } else {
    // A component created at run time (the glass band) gets its window when it first changes.
    CreateControl(component);
  }
}

// Unlike a property change this never creates a window: a state reported for a component without
// an entry is passed over.
void Win32DialogWindow::OnStateChanged(TDialogComponent& component) {
  if (Win32Control* control = Find(component)) {
    const ScopedFlag syncing(syncing_);
    control->view->ApplyState(*this, *control);
  }
}

// ---- Timers ------------------------------------------------------------------------------------

void Win32DialogWindow::SyncMetaTimer() {
  // Brings the window's timer in line with what the form wants, and is called after each step that
  // may have changed that. Setting a running timer again would restart its wait, and a steady
  // stream of messages could then put the tick off for ever; meta_timer_set_ prevents this.
  if (window_ == nullptr) return;
  if (form_.MetaTimerEnabled && !meta_timer_set_) {
    // At least 1: an interval of 0 or -5 becomes 1, where the cast would turn a negative one into
    // a huge wait.
    SetTimer(window_, kMetaTimer, static_cast<UINT>(std::max(form_.MetaTimerInterval, 1)), nullptr);
    meta_timer_set_ = true;
  } else if (!form_.MetaTimerEnabled && meta_timer_set_) {
    KillTimer(window_, kMetaTimer);
    meta_timer_set_ = false;
  }
}

}  // namespace qex
