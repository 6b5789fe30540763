/*
 * Hosts one wizard dialog: the constructor loads its component model, lets each component's
 * control class prepare it, and then creates the window. User actions arrive from the view through
 * small methods that put any arguments into the shared event_ record and call Fire, which looks up
 * the handler name stored on the control and runs it. Handlers answer through event_.Handled.
 * Property changes travel the other way, first to the control's class and then to the view. The
 * window events and timers work on the same model and on the runtime passed in.
 */
#include "setup/dialogs/host/pool_template.h"

#include "platform/message_boxes.h"
#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/controls/control_registry.h"
#include "setup/dialogs/forms/dialog_file.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/html_links.h"
#include "setup/dialogs/host/target_folders.h"
#include "setup/dialogs/rules/dialog_rules.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {

namespace {

constexpr char kAboutCaption[] = "Kestrova Wizard";
constexpr char kAboutText[] =
    "Kestrova Wizard\r\n\r\nThe setup engine that shows this product's wizard, installs its "
    "files and runs its installer packages.";
constexpr char kMemorialLine[] = "\r\n\r\nDedicated to those who built it with us.";
constexpr int kVirtualKeyShift = 0x10;
constexpr int kVirtualKeyControl = 0x11;
constexpr int kVirtualKeyAlt = 0x12;

// The title of an HTML page; empty when it has none.
std::string HtmlTitle(std::string_view page) {
  // The search runs on a lower-case copy, but its offsets cut the text from the original page, so
  // the title keeps its case. In "<html><TITLE>Next</TITLE></html>" the tag opens at 6, the text
  // starts at 13 and the closing tag is at 17, which gives "Next". An opening tag with attributes
  // is not matched.
  const std::string lower = AsciiLowerCase(page);
  const size_t open = lower.find("<title>");
  if (open == std::string::npos) return "";
  const size_t start = open + 7;
  const size_t close = lower.find("</title>", start);
  if (close == std::string::npos) return "";
  return std::string(page.substr(start, close - start));
}

}  // namespace

TPoolTemplate::TPoolTemplate(DialogRuntime& runtime, const std::string& dialog_file)
    : runtime_(runtime) {
  form_ = LoadDialogDefinition(runtime_.ctx, dialog_file);
  hint_ = ExtractFileName(dialog_file);
  // The classes see the loaded components before the change callback below is set, so property
  // changes they make here do not pass through it.
  for (const auto& component : form_->Components()) ClassOf(*component).Loaded(*this, *component);
  form_->OnPropertyChanged = [this](TDialogComponent& component, const std::string& property) {
    ClassOf(component).PropertyChanged(*this, component, property);
    // Inside the lambda this name means the TPoolTemplate callback, not the form's. It is tested
    // at each change because the view may set it later or not at all.
    if (OnPropertyChanged) OnPropertyChanged(component, property);
  };
  // FormCreate: the form is double-buffered exactly when desktop composition is on.
  SetBooleanProperty(form_->Form(), "DoubleBuffered",
                     runtime_.ctx.seams.system_info->DwmCompositionEnabled().value_or(false));
  // Created last, because the window receives this object and needs the model and its callback in
  // place.
  window_ = runtime_.display.CreateDialogWindow(*this);
}

// Members are destroyed in reverse order of declaration, so without the explicit reset states_ and
// classes_ would be gone before window_.
TPoolTemplate::~TPoolTemplate() {
  // The view goes first: it still reads the model while it destroys its windows.
  window_.reset();
}

bool TPoolTemplate::WindowIsActive() const {
  return BooleanProperty(form_->Form(), "WindowIsActive");
}

void TPoolTemplate::SetWindowIsActive(bool active) {
  SetBooleanProperty(form_->Form(), "WindowIsActive", active);
}

// The first request for a control creates a default state. The reference stays valid when states
// for other controls are added, since a std::map does not move its entries.
ControlState& TPoolTemplate::State(TDialogComponent& control) { return states_[&control]; }

const ControlClass& TPoolTemplate::ClassOf(const TDialogComponent& control) {
  // A reference to the map slot, so the assignment below fills the cache. A new slot starts as
  // null, and it stays null if the lookup throws, so the next call tries again.
  const ControlClass*& found = classes_[&control];
  if (found == nullptr) found = &ControlClassOf(control.ClassName());
  return *found;
}

void TPoolTemplate::StateChanged(TDialogComponent& control) {
  if (OnStateChanged) OnStateChanged(control);
}

void TPoolTemplate::Fire(TDialogComponent& control, std::string_view event) {
  const std::string handler = control.EventHandler(event);
  // An unbound event is silent, while a name the form does not know is only logged, so a dialog
  // file with a wrong handler name still runs.
  if (!handler.empty() && !RunHandler(handler, control)) {
    runtime_.ctx.Log.Write("No handler " + handler + " for " + control.Name());
  }
}

void TPoolTemplate::Click(TDialogComponent& control) { Fire(control, "OnClick"); }
void TPoolTemplate::Change(TDialogComponent& control) { Fire(control, "OnChange"); }
void TPoolTemplate::ClickCheck(TDialogComponent& control) { Fire(control, "OnClickCheck"); }
void TPoolTemplate::MouseUp(TDialogComponent& control) { Fire(control, "OnMouseUp"); }
void TPoolTemplate::FolderChanged(TDialogComponent& control) { Fire(control, "OnFolderChanged"); }

bool TPoolTemplate::MouseDown(TDialogComponent& control, int x, int y) {
  event_.X = x;
  event_.Y = y;
  // event_ is shared by all events. Without this reset, a true left by an earlier press or link
  // would be returned when no handler is bound.
  event_.Handled = false;
  Fire(control, "OnMouseDown");
  return event_.Handled;
}

void TPoolTemplate::KeyUp(TDialogComponent& control, int key) {
  // Only Key is set here; the other fields keep what earlier events left in them.
  event_.Key = key;
  Fire(control, "OnKeyUp");
}

bool TPoolTemplate::HotSpotClick(TDialogComponent& viewer, const std::string& link) {
  event_.Link = link;
  event_.Handled = false;
  Fire(viewer, "OnHotSpotClick");
  return event_.Handled;
}

void TPoolTemplate::MetaRefresh(TDialogComponent& viewer, int delay_seconds,
                                const std::string& url) {
  event_.Delay = delay_seconds;
  event_.Url = url;
  Fire(viewer, "OnMetaRefresh");
}

void TPoolTemplate::ScrolledToEnd(TDialogComponent& control) {
  if (&control != HookedMemo && &control != HookedRichEdit) return;
  // The maximum length doubles as the "read to its end" mark, so scrolling to the end again does
  // not apply the rules a second time.
  if (IntegerProperty(control, "MaxLength") == kReadToEndLength) return;
  // Set before the rules run, so that they are evaluated with the mark in place.
  SetIntegerProperty(control, "MaxLength", kReadToEndLength);
  ApplyDialogRules(runtime_.ctx, *form_);
}

void TPoolTemplate::FormShow() {
  if (IsWindows7OrLater(runtime_.ctx)) runtime_.ArmThumbBarButton();
  ComputeTargetFolders(runtime_);
  // Without this check, showing the form again could scale margins that were already scaled.
  if (!GlassExtended) ScaleGlassMargins(*this);
}

bool TPoolTemplate::FormCloseQuery() {
  // Only a form that the runtime itself hid may close. Otherwise the request brings the dialog
  // back, from the tray if its icon is visible, and is refused.
  if (HiddenByRuntime) return true;
  if (runtime_.ctx.seams.tray_icon->Visible()) {
    runtime_.RestoreFromTray();
  } else {
    runtime_.display.RestoreWindow(runtime_.ctx.DialogWindowHandle);
  }
  return false;
}

void TPoolTemplate::FormMinimized() {
  if (runtime_.ctx.seams.tray_icon->Visible()) runtime_.MinimizeToTray();
}

void TPoolTemplate::Timer1Timer() {
  Timer1Enabled = false;
  // The tick runs again whatever the refresh does.
  struct Reenable {
    bool& enabled;
    ~Reenable() { enabled = true; }
  } reenable{Timer1Enabled};
  // Leaving here also turns the timer back on, because reenable is already alive.
  if (!runtime_.ctx.WorkerActive || !runtime_.UpdateProgressDialog) return;
  try {
    runtime_.UpdateProgressDialog();
  } catch (const std::exception& error) {
    runtime_.ctx.Log.Write(std::string("Progress refresh failed: ") + error.what());
  }
}

void TPoolTemplate::MetaTimerTimer() {
  // Fires once per refresh; the timer stays off until something enables it again.
  MetaTimerEnabled = false;
  if (MetaViewer == nullptr) return;
  ControlState& state = State(*MetaViewer);
  // The viewer has moved to another document since the refresh was requested, so the pending
  // target is dropped.
  if (state.Document != MetaDocument) return;
  state.Document = MetaTarget;
  state.DocumentText.clear();
  StateChanged(*MetaViewer);
  // The page is read here only for its title. An unreadable file and a page without a title both
  // leave the caption empty.
  const std::optional<std::string> page = runtime_.ctx.seams.file_system->ReadFile(MetaTarget);
  SetProperty(form_->Form(), "Caption", page ? HtmlTitle(*page) : "");
}

void TPoolTemplate::ShowAbout() {
  const ProgressPause pause = PauseTaskbarProgress(runtime_.ctx, false);
  platform::Ui& ui = *runtime_.ctx.seams.ui;
  // The keys are sampled before the box opens, so releasing them while it is shown does not cancel
  // the memorial form.
  const bool memorial = ui.IsKeyDown(kVirtualKeyControl) && ui.IsKeyDown(kVirtualKeyAlt) &&
                        ui.IsKeyDown(kVirtualKeyShift);
  std::string text = kAboutText;
  if (memorial) text += kMemorialLine;
  runtime_.ctx.seams.message_boxes->Show(
      window_->Handle(), text, kAboutCaption,
      platform::kMessageBoxOk | platform::kMessageBoxIconInformation);
  if (memorial) runtime_.display.ShowMemorialForm(window_->Handle());
}

bool TPoolTemplate::OnGlass(int x, int y) {
  const TDialogComponent& form = form_->Form();
  // Enabled is checked first, so SheetOfGlass has no effect while the frame is off.
  if (!BooleanProperty(form, "GlassFrame.Enabled")) return false;
  if (BooleanProperty(form, "GlassFrame.SheetOfGlass")) return true;
  const int width = IntegerProperty(form, "ClientWidth");
  const int height = IntegerProperty(form, "ClientHeight");
  // With a client width of 400 and side margins of 10, x from 0 to 9 and from 390 on is glass,
  // while 10 and 389 are not. A margin of 0 gives no glass on that side.
  return x < IntegerProperty(form, "GlassFrame.Left") ||
         y < IntegerProperty(form, "GlassFrame.Top") ||
         x >= width - IntegerProperty(form, "GlassFrame.Right") ||
         y >= height - IntegerProperty(form, "GlassFrame.Bottom");
}

}  // namespace qex
