/*
 * Builds a Win32 window with child controls from a dialog's component model and keeps both sides
 * in step. Model changes arrive through the form's two callbacks and go to the control's view or
 * to the shared property code; user input arrives through the window procedures and goes to the
 * views and the form. While the code itself writes to windows, syncing_ is raised, so that the
 * messages this causes are not taken for user input. A null window_ means that there is no window,
 * which can happen while the form and this object live on.
 */
#include "setup/dialogs/win32/win32_dialog_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "platform/taskbar.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/system_function.h"
#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/control_access.h"
#include "setup/dialogs/dialog_runtime.h"
#include "setup/dialogs/win32/win32_dialog_display.h"
#include "setup/text/scoped_flag.h"
#include "setup/text/text.h"

namespace qex {

namespace {

constexpr char kWindowClass[] = "QexPoolTemplate";
// Both timers run on the dialog window, and WM_TIMER tells them apart by these ids.
constexpr UINT_PTR kTimer1 = 1;
constexpr UINT_PTR kMetaTimer = 2;
// Lies below 0xF000, where the system menu's own SC_ commands begin, so the two cannot be confused
// in WM_SYSCOMMAND.
constexpr UINT kAboutCommand = 1025;
constexpr char kAboutItem[] = "About Kestrova Wizard...";
// Where the pages of a page control begin inside it.
constexpr POINT kTabSheetOffset = {4, 24};

}  // namespace

Win32DialogWindow::Win32DialogWindow(TPoolTemplate& form, Win32DialogDisplay& display)
    : form_(form), display_(display) {
  // The callbacks capture this, so the object must stay at its address while the form holds them;
  // the destructor takes them back.
  form_.OnPropertyChanged = [this](TDialogComponent& component, const std::string& property) {
    OnPropertyChanged(component, property);
  };
  form_.OnStateChanged = [this](TDialogComponent& component) { OnStateChanged(component); };
  Create();
}

// The order matters: the callbacks go first, so that no model change reaches an object being torn
// down, and the windows go before the brushes and fonts they may still be using.
Win32DialogWindow::~Win32DialogWindow() {
  form_.OnPropertyChanged = nullptr;
  form_.OnStateChanged = nullptr;
  Destroy();
  for (auto& [colour, brush] : brushes_) DeleteObject(brush);
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

platform::WindowHandle Win32DialogWindow::Handle() {
  return reinterpret_cast<platform::WindowHandle>(window_);
}

bool Win32DialogWindow::Exists() {
  // During quitting the answer is false even if the window is still there.
  return window_ != nullptr && IsWindow(window_) && !display_.Quitting();
}

// Applies what is fixed at creation, such as the border style, by building everything anew from
// the model. The new window starts hidden, so the caller has to call Show; cached fonts and
// brushes are kept.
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

// Goes by the window class, so it recognises the window of every dialog, not just this one. An
// invalid handle leaves the name empty and gives false.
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

Win32Control* Win32DialogWindow::Find(const TDialogComponent& component) {
  for (const auto& entry : controls_) {
    if (entry->component == &component) return entry.get();
  }
  return nullptr;
}

Win32Control* Win32DialogWindow::Find(HWND window) {
  // Entries hold a null window after the dialog was destroyed from outside, so a null argument
  // would otherwise match one of them.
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

// ---- Creation -----------------------------------------------------------------------------------

void Win32DialogWindow::Create() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA window_class{};
  // The class is registered by the first dialog of the process and found by later ones. It has no
  // background brush, as WM_ERASEBKGND does the painting.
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
  // A client size is enlarged by frame and caption: ClientWidth 400 and ClientHeight 300 give a
  // larger window whose inside measures 400 by 300. If either is zero or negative, Width and
  // Height are taken as the outer size.
  if (bounds.right <= 0 || bounds.bottom <= 0) {
    bounds = {0, 0, IntegerProperty(model, "Width"), IntegerProperty(model, "Height")};
  } else {
    AdjustWindowRectEx(&bounds, style, FALSE, ex_style);
  }
  // The last argument carries this object to WindowProc, which picks it up in WM_NCCREATE, before
  // this call returns.
  window_ = CreateWindowExA(ex_style, kWindowClass, TextProperty(model, "Caption").c_str(), style,
                            IntegerProperty(model, "Left"), IntegerProperty(model, "Top"),
                            bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr,
                            nullptr, instance, this);
  if (window_ == nullptr) {
    WriteDebugLog(form_.Runtime().ctx,
                  "The window of dialog " + form_.Hint() + " could not be created");
    return;
  }
  HMENU menu = GetSystemMenu(window_, FALSE);
  // Greys the Close entry only; a WM_CLOSE that arrives in another way is still decided by
  // FormCloseQuery.
  EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, kAboutCommand, kAboutItem);
  // Ticks as long as the window exists. Timer1Enabled is tested at each tick, so the form can
  // switch it without touching the timer.
  SetTimer(window_, kTimer1, static_cast<UINT>(form_.Timer1Interval), nullptr);
  for (const auto& component : form_.Form().Components()) CreateControl(*component);
  // Containers lie below the controls placed on them; the first container lowest.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->view->IsContainer() && (*it)->window) {
      // Each call puts its window below all others, so going backwards over containers A and B
      // places B at the bottom first and then A beneath it.
      SetWindowPos((*it)->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
  }
  for (const auto& control : controls_) {
    if (control->window) control->view->FitScrollBars(*this, *control);
  }
}

// window_ is cleared before DestroyWindow, so WindowProc sends the closing messages to the default
// procedure and the WM_DESTROY case is not run. controls_ is emptied afterwards, because
// ControlProc still looks its entries up to remove the subclass. The timers end with the window,
// hence the reset flag.
void Win32DialogWindow::Destroy() {
  HWND window = window_;
  window_ = nullptr;
  meta_timer_set_ = false;
  if (window != nullptr && IsWindow(window)) DestroyWindow(window);
  controls_.clear();
}

// Every control is a direct child of the dialog window, so the offsets of its containers are added
// up. An edit at 5,6 on a sheet of a page control at 10,20 lands at 5+4+10 = 19 and 6+24+20 = 50.
// The form has no parent and adds nothing.
POINT Win32DialogWindow::AbsolutePosition(const TDialogComponent& component) {
  POINT at{0, 0};
  for (const TDialogComponent* c = &component; c && c->Parent(); c = c->Parent()) {
    if (form_.ClassOf(*c).View() == ControlView::kTabSheet) {
      at.x += kTabSheetOffset.x;
      at.y += kTabSheetOffset.y;
    } else {
      at.x += IntegerProperty(*c, "Left");
      at.y += IntegerProperty(*c, "Top");
    }
  }
  return at;
}

// Hidden with a hidden container, and on a page control's pages but the active one.
bool Win32DialogWindow::EffectiveVisible(const TDialogComponent& component) {
  const auto is_sheet = [this](const TDialogComponent& c) {
    return form_.ClassOf(c).View() == ControlView::kTabSheet;
  };
  // Containers are siblings of their controls as windows, so hiding one does not hide what lies on
  // it; the model's parents have to be asked instead.
  for (const TDialogComponent* c = &component; c && c->Parent(); c = c->Parent()) {
    if (c->HasProperty("Visible") && !BooleanProperty(*c, "Visible")) return false;
    if (is_sheet(*c) && form_.ClassOf(*c->Parent()).View() == ControlView::kPageControl) {
      std::string active = TextProperty(*c->Parent(), "ActivePage");
      // With no active page named, the first sheet counts as the active one.
      if (active.empty()) {
        for (const TDialogComponent* sibling : c->Parent()->Children()) {
          if (is_sheet(*sibling)) {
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

RECT Win32DialogWindow::ControlBounds(const Win32ControlView& view,
                                      const TDialogComponent& component) {
  const POINT at = AbsolutePosition(component);
  // The outset widens all four sides, the extra height only the bottom. A 100 by 20 control at
  // 10,10 with outset 2 and no extra height gets 8,8 to 112,32.
  const int outset = view.Outset(component);
  return {at.x - outset, at.y - outset, at.x + IntegerProperty(component, "Width") + outset,
          at.y + IntegerProperty(component, "Height") + view.ExtraHeight() + outset};
}

void Win32DialogWindow::PlaceControl(Win32Control& control) {
  const RECT bounds = ControlBounds(*control.view, *control.component);
  SetWindowPos(control.window, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32DialogWindow::ApplyVisibility() {
  // All controls are redone, since one container or page change can show or hide any number of
  // others.
  for (const auto& control : controls_) {
    ShowWindow(control->window, EffectiveVisible(*control->component) ? SW_SHOW : SW_HIDE);
  }
}

// Climbs while ParentFont is set, at most up to the form. Fonts are shared under a key such as
// "Tahoma|-11|fsBold" and belong to fonts_ until the destructor, so callers must not delete them.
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

// Brushes stay cached until the destructor. Windows goes on using a brush returned from a colour
// message after the handler has ended, so it must not be deleted there.
HBRUSH Win32DialogWindow::Brush(COLORREF colour) {
  if (auto found = brushes_.find(colour); found != brushes_.end()) return found->second;
  HBRUSH brush = CreateSolidBrush(colour);
  brushes_[colour] = brush;
  return brush;
}

COLORREF Win32DialogWindow::BackgroundOf(const TDialogComponent& component) {
  const TDialogComponent* source = &component;
  // A component without a ParentColor property is treated as if it took its parent's colour.
  while (source->Parent() &&
         (!source->HasProperty("ParentColor") || BooleanProperty(*source, "ParentColor"))) {
    source = source->Parent();
  }
  return ToColorRef(NamedIntegerProperty(*source, "Color"), GetSysColor(COLOR_BTNFACE));
}

void Win32DialogWindow::CreateControl(TDialogComponent& component) {
  const Win32ControlView* view = Win32ViewOf(form_.ClassOf(component).View());
  if (view == nullptr) return;
  view = &view->Substitute(*this);
  auto control = std::make_unique<Win32Control>();
  control->component = &component;
  control->view = view;
  Win32WindowSpec spec = view->Spec(component);
  spec.style |= WS_CHILD | WS_CLIPSIBLINGS;
  if (EffectiveVisible(component)) spec.style |= WS_VISIBLE;
  if (component.HasProperty("Enabled") && !BooleanProperty(component, "Enabled")) {
    spec.style |= WS_DISABLED;
  }
  const RECT bounds = ControlBounds(*view, component);
  control->window =
      CreateWindowExA(spec.ex_style, spec.window_class, spec.text.c_str(), spec.style, bounds.left,
                      bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, window_,
                      nullptr, GetModuleHandleA(nullptr), nullptr);
  // The entry is dropped and never reaches controls_, so the next property change of this
  // component tries to create the window again.
  if (control->window == nullptr) {
    WriteDebugLog(form_.Runtime().ctx, "The control " + component.Name() + " could not be created");
    return;
  }
  control->font = FontOf(component);
  SendMessageA(control->window, WM_SETFONT, reinterpret_cast<WPARAM>(control->font), FALSE);
  // Until the entry is in controls_, ControlProc cannot find it and passes messages on to the
  // default handling.
  platform::SetSubclass(control->window, ControlProc, 1, reinterpret_cast<DWORD_PTR>(this));
  // Taken before the move; the entry lives on the heap, so the reference stays valid when
  // controls_ grows.
  Win32Control& created = *control;
  controls_.push_back(std::move(control));
  // Raised before the first values are written, because controls report such changes to the dialog
  // window much like user input.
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
  if (control.view->ApplyProperty(*this, control, property)) return;
  if (property == "Caption" || property == "Text") {
    const std::string text = TextProperty(c, property);
    // Unchanged text is not written again, since setting the text of an edit moves its caret to
    // the start while the user may be typing.
    if (WindowText(window) != text) SetWindowTextA(window, text.c_str());
  } else if (property == "Enabled") {
    EnableWindow(window, BooleanProperty(c, "Enabled"));
  } else if (property == "Visible" || property == "ActivePage") {
    // Goes through every control, because a container or a page also decides about the controls on
    // it.
    ApplyVisibility();
  } else if (property == "Left" || property == "Top" || property == "Width" ||
             property == "Height") {
    PlaceControl(control);
  } else if (property.starts_with("Font.")) {
    control.font = FontOf(c);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(control.font), TRUE);
  } else if (property == "Color" || property.starts_with("Brush.") ||
             property.starts_with("Pen.")) {
    InvalidateRect(window, nullptr, TRUE);
  }
}

void Win32DialogWindow::OnFormPropertyChanged(const std::string& property) {
  const TDialogComponent& model = form_.Form().Form();
  // SetWindowPos below sends WM_MOVE at once; with the flag raised, that handler does not write
  // the position back to the model.
  const ScopedFlag syncing(syncing_);
  if (property == "Caption") SetWindowTextA(window_, TextProperty(model, "Caption").c_str());
  if (property == "Left" || property == "Top") {
    SetWindowPos(window_, nullptr, IntegerProperty(model, "Left"), IntegerProperty(model, "Top"), 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (property.starts_with("GlassFrame.")) ApplyGlassFrame();
  if (property == "Color" || property.starts_with("GlassFrame.")) {
    InvalidateRect(window_, nullptr, TRUE);
  }
}

void Win32DialogWindow::OnPropertyChanged(TDialogComponent& component,
                                          const std::string& property) {
  // Nothing is lost without a window: the value stays in the model, and the next Create reads it
  // from there.
  if (window_ == nullptr) return;
  // The form is shown by the dialog window itself and must be sorted out here, before the search
  // for a control.
  if (&component == &form_.Form().Form()) return OnFormPropertyChanged(property);
  if (Win32Control* control = Find(component)) {
    ApplyProperty(*control, property);
  } else {
    // A component created at run time (the glass band) gets its window when it first changes.
    CreateControl(component);
  }
}

void Win32DialogWindow::OnStateChanged(TDialogComponent& component) {
  if (Win32Control* control = Find(component)) {
    const ScopedFlag syncing(syncing_);
    control->view->ApplyState(*this, *control);
  }
}

// ---- Glass frame and timers ---------------------------------------------------------------------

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
    // Zero margins take back an extension made while the glass was active.
    display_.ExtendFrameIntoClient(window_, 0, 0, 0, 0);
  } else if (BooleanProperty(model, "GlassFrame.SheetOfGlass")) {
    // Margins of -1 make the desktop window manager treat the whole client area as glass.
    display_.ExtendFrameIntoClient(window_, -1, -1, -1, -1);
  } else {
    // Left and right come before top and bottom here, unlike in the usual rectangle order.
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
  // No brush means no glass, and the background painted by WM_ERASEBKGND stays as it is.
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
  // The side bands run the full height and overlap the others in the corners, which does not show
  // as all use one brush. In a 300 by 200 client area with Top 40 and the other margins 0, only
  // 0,0 to 300,40 is filled.
  const RECT bands[] = {{0, 0, client.right, top},
                        {0, client.bottom - bottom, client.right, client.bottom},
                        {0, 0, left, client.bottom},
                        {client.right - right, 0, client.right, client.bottom}};
  for (const RECT& band : bands) FillRect(dc, &band, brush);
}

// ---- Window procedures --------------------------------------------------------------------------

LRESULT CALLBACK Win32DialogWindow::WindowProc(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  // Further messages such as WM_CREATE arrive while CreateWindowExA is still running, so both the
  // pointer and window_ are set here and not after its return.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Win32DialogWindow*>(create->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<Win32DialogWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // True for messages sent before WM_NCCREATE and for those of a window that Destroy has already
  // given up.
  if (self == nullptr || self->window_ != window) {
    return DefWindowProcA(window, message, wparam, lparam);
  }
  // An exception must not pass through the system code that called this procedure. It is logged,
  // and the message counts as handled.
  try {
    return self->HandleMessage(message, wparam, lparam);
  } catch (const std::exception& error) {
    WriteDebugLog(self->form_.Runtime().ctx,
                  std::string("Dialog ") + self->form_.Hint() + ": " + error.what());
    return 0;
  }
}

LRESULT CALLBACK Win32DialogWindow::ControlProc(HWND window, UINT message, WPARAM wparam,
                                                LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32DialogWindow*>(data);
  Win32Control* control = self->Find(window);
  if (control == nullptr) return platform::DefaultSubclassProc(window, message, wparam, lparam);
  try {
    return self->HandleControlMessage(*control, window, message, wparam, lparam);
  } catch (const std::exception& error) {
    WriteDebugLog(self->form_.Runtime().ctx,
                  std::string("Dialog ") + self->form_.Hint() + ": " + error.what());
    return 0;
  }
}

LRESULT Win32DialogWindow::HandleControlMessage(Win32Control& control, HWND window, UINT message,
                                                WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCDESTROY) {
    platform::RemoveSubclass(window, ControlProc, 1);
    return platform::DefaultSubclassProc(window, message, wparam, lparam);
  }
  TDialogComponent& component = *control.component;
  // The view may take the message over completely; then the default handling, KeyUp and the before
  // and after steps are all skipped.
  if (LRESULT handled = 0;
      control.view->HandleMessage(*this, control, message, wparam, lparam, handled)) {
    SyncMetaTimer();
    return handled;
  }
  control.view->BeforeMessage(*this, control, message);
  const LRESULT result = platform::DefaultSubclassProc(window, message, wparam, lparam);
  // Comes after the default handling, so the form finds the control already updated by the key.
  if (message == WM_KEYUP) form_.KeyUp(component, static_cast<int>(wparam));
  control.view->AfterMessage(*this, control, message);
  SyncMetaTimer();
  return result;
}

// Edit-like controls in their own colour, others in their parent's background.
LRESULT Win32DialogWindow::ControlColour(HDC dc, Win32Control& control) {
  const TDialogComponent& c = *control.component;
  SetTextColor(dc,
               ToColorRef(NamedIntegerProperty(c, "Font.Color"), GetSysColor(COLOR_WINDOWTEXT)));
  const COLORREF colour =
      control.view->PaintsOwnColour()
          ? ToColorRef(NamedIntegerProperty(c, "Color"), GetSysColor(COLOR_WINDOW))
          : BackgroundOf(c);
  // Text background and brush get the same colour, otherwise the text would stand in a box of its
  // own.
  SetBkColor(dc, colour);
  return reinterpret_cast<LRESULT>(Brush(colour));
}

void Win32DialogWindow::Shown() {
  RunContext& ctx = form_.Runtime().ctx;
  if (IsWindows7OrLater(ctx)) {
    // Commands from the taskbar's thumb-bar buttons reach the window also when elevated.
    using FilterFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    constexpr DWORD kAllow = 1;
    // Looked up at run time, because user32.dll has this function only from Windows 7 on and a
    // direct import would keep the program from starting on older systems.
    if (auto filter =
            platform::SystemFunction<FilterFunction>("user32.dll", "ChangeWindowMessageFilterEx")) {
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
    if (control->window) control->view->Shown(*this, *control);
  }
  SyncMetaTimer();
}

LRESULT Win32DialogWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // A zero lparam means that no control sent the command; the high word then identifies a
      // thumb-bar click.
      if (lparam == 0 && HIWORD(wparam) == platform::kThumbButtonClicked) {
        // The taskbar's thumb-bar button shows the About box, as the system menu's entry.
        form_.ShowAbout();
        return 0;
      }
      if (Win32Control* control = Find(reinterpret_cast<HWND>(lparam))) {
        control->view->Command(*this, *control, HIWORD(wparam));
        SyncMetaTimer();
      }
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      LRESULT handled = 0;
      if (Win32Control* control = Find(header->hwndFrom)) {
        // Notifications caused by the code's own writes are dropped here, so they are not mistaken
        // for a user's choice.
        if (!syncing_) handled = control->view->Notify(*this, *control, *header) ? TRUE : 0;
        SyncMetaTimer();
      }
      return handled;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (Win32Control* control = Find(reinterpret_cast<HWND>(lparam))) {
        control->view->Scrolled(*this, *control);
      }
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      Win32Control* control = Find(reinterpret_cast<HWND>(lparam));
      // Child windows not found in controls_ keep the system's default colours.
      if (control == nullptr) break;
      return ControlColour(reinterpret_cast<HDC>(wparam), *control);
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (Win32Control* control = Find(draw->hwndItem)) {
        control->view->DrawItem(*this, *control, *draw);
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
      // BeginPaint and EndPaint are needed even when there is no glass to paint: they mark the
      // area as valid, and without them WM_PAINT would keep coming.
      HDC dc = BeginPaint(window_, &paint);
      PaintGlass(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_TIMER:
      if (wparam == kTimer1 && form_.Timer1Enabled) {
        form_.Timer1Timer();
      } else if (wparam == kMetaTimer) {
        // Makes the timer fire once: it is stopped before the form's handler runs, so it cannot
        // fire again if that handler processes messages. SyncMetaTimer starts it anew if the form
        // still wants it.
        KillTimer(window_, kMetaTimer);
        meta_timer_set_ = false;
        form_.MetaTimerTimer();
        SyncMetaTimer();
      }
      return 0;
    case WM_CLOSE:
      // Closing only hides the window, so Show can bring the same one back.
      if (form_.FormCloseQuery()) Hide();
      return 0;
    case WM_SYSCOMMAND:
      if (wparam == kAboutCommand) {
        form_.ShowAbout();
        return 0;
      }
      // The system uses the low four bits of the command internally, so they are masked off before
      // the comparison.
      if ((wparam & 0xFFF0) == SC_MINIMIZE) {
        // The default handling minimizes the window first; the form then decides whether the run
        // goes into the tray.
        const LRESULT result = DefWindowProcA(window_, message, wparam, lparam);
        form_.FormMinimized();
        return result;
      }
      break;
    case WM_NCHITTEST: {
      const LRESULT hit = DefWindowProcA(window_, message, wparam, lparam);
      if (hit != HTCLIENT) return hit;
      // The coordinates are signed: on a screen left of the main one, 0xFFF6 has to be read as
      // -10, not as 65526.
      POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      ScreenToClient(window_, &point);
      // Reporting glass as caption lets the user drag the window by it.
      return form_.OnGlass(point.x, point.y) ? HTCAPTION : hit;
    }
    case WM_DWMCOMPOSITIONCHANGED:
      ApplyGlassFrame();
      InvalidateRect(window_, nullptr, TRUE);
      break;
    case WM_ACTIVATE:
      form_.SetWindowIsActive(LOWORD(wparam) != WA_INACTIVE);
      // The painted glass bands use a different caption colour for active and inactive windows.
      InvalidateRect(window_, nullptr, TRUE);
      break;
    case WM_MOVE:
      // A minimized window is parked far off the screen, and that position must not end up in the
      // model.
      if (!syncing_ && !IsIconic(window_)) {
        RECT bounds{};
        GetWindowRect(window_, &bounds);
        // Setting Left and Top calls back into OnFormPropertyChanged, which moves the window; the
        // flag keeps a WM_MOVE from that out of this branch.
        const ScopedFlag syncing(syncing_);
        SetIntegerProperty(form_.Form().Form(), "Left", bounds.left);
        SetIntegerProperty(form_.Form().Form(), "Top", bounds.top);
      }
      return 0;
    case WM_SHOWWINDOW:
      if (wparam) Shown();
      break;
    case WM_DESTROY:
      // Destroyed from outside the runtime: the form has no window any more.
      for (const auto& control : controls_) control->window = nullptr;
      // Destroy does not lead here, as it clears window_ beforehand. The entries stay in controls_
      // without windows until Destroy or Recreate empties the list.
      window_ = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

}  // namespace qex
