/*
 * Prepares and unprepares whole dialogs and refreshes their labels, folder edits and bound
 * controls afterwards. PrepareDialog lets each control's class bind it, treats the form last, then
 * updates feature labels and applies the dialog rules, all with ControlsUpdating set; AfterPrepare
 * runs once the flag is cleared. UnprepareDialog walks the same list to detach handlers and hooks.
 * The folder methods write a text or variable first, then refresh what depends on it and end with
 * the rules.
 */
#include "setup/dialogs/controls/control_binding.h"

#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/controls/control_class.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/target_folders.h"
#include "setup/dialogs/rules/dialog_rules.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"
#include "setup/variables/wizard_title.h"

namespace qex {

namespace {

constexpr char kFormDesignerName[] = "cmpFormDesigner";
constexpr int kSmartShapeLineColor = 0xD6BFA9;
constexpr int kSmartShapeClassicColor = 0xDFDFDF;

// Sets ControlsUpdating for the lifetime of the scope and puts back what it was, also when the
// binding raises.
class UpdatingScope {
 public:
  // The caller names the value to leave behind: dialog preparation passes false, while
  // LoadBoundControls passes the current value so that a call made inside another update does not
  // end it early.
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

// Writes all eight hex digits, highest first, after a dollar sign: 0xDFDFDF becomes $00DFDFDF.
std::string ColorText(int color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "$";
  for (int shift = 28; shift >= 0; shift -= 4) text += kHex[(color >> shift) & 0xF];
  return text;
}

// Every component but the form designer, then the form.
std::vector<TDialogComponent*> BindingWorkList(TDialogForm& model) {
  std::vector<TDialogComponent*> list;
  for (const auto& control : model.Components()) {
    if (!SameTextAscii(control->Name(), kFormDesignerName)) list.push_back(control.get());
  }
  // The form follows its controls. The list is a snapshot of pointers, so a component added while
  // the form is prepared is not itself bound in that pass.
  list.push_back(&model.Form());
  return list;
}

// Prepares the form itself (caption, glass band, classic colours); its controls are prepared
// by their classes.
class FormBinder {
 public:
  explicit FormBinder(ControlBinder& binder)
      : binder_(binder),
        runtime_(binder.Runtime()),
        ctx_(binder.Ctx()),
        form_(binder.Form()),
        model_(form_.Form()) {}

  void Prepare(TDialogComponent& form) {
    std::string caption = binder_.CaptionHandling(form_.Hint(), TextProperty(form, "Caption"));
    const std::string suffix = GetWizardTitleSuffix();
    // CaptionHandling starts again from the original caption, so the suffix is added to fresh
    // text. With TitleFlag set, a suffix already in the caption is cut out instead.
    if (ctx_.TitleFlag) {
      const size_t at = caption.find(suffix);
      if (at != std::string::npos) caption.erase(at, suffix.size());
    } else if (caption.find(suffix) == std::string::npos) {
      caption += suffix;
    }
    SetProperty(form, "Caption", caption);
    // Forms without a glass frame skip the classic colours below as well as the glass work.
    if (!BooleanProperty(form, "GlassFrame.Enabled")) return;
    // A composition query that gives no answer counts as off.
    const bool composition = ctx_.seams.system_info->DwmCompositionEnabled().value_or(false);
    if (IsGlassActive(ctx_, runtime_.display, form, true) && !composition) {
      if (TextProperty(form, "BorderStyle") == "bsSingle" &&
          IntegerProperty(form, "GlassFrame.Top") > 0) {
        // The resize that widens the frame is the form's own; later ones stay refused.
        SetProperty(form, "BorderStyle", "bsSizeable");
        // The style is now bsSizeable, so a second prepare fails the bsSingle test and does not
        // add to the size again: 400 becomes 410 and stays there.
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

 private:
  // Draws the one-pixel line where the glass band ends. A form gets at most one, so when both
  // callers run, the first colour stays; a zero GlassFrame.Top means there is no band to close
  // off.
  void AddSmartShape(int color) {
    const int top = IntegerProperty(model_.Form(), "GlassFrame.Top");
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

  ControlBinder& binder_;
  DialogRuntime& runtime_;
  RunContext& ctx_;
  TPoolTemplate& form_;
  TDialogForm& model_;
};

}  // namespace

void DialogRuntime::PrepareDialog(const std::string& Key) {
  // Silent mode returns before the lookup, so a key without a dialog raises nothing there.
  if (ctx.SilentMode) return;
  TPoolTemplate* form = FindDialog(Key);
  if (form == nullptr) throw Exception("No dialog is loaded under the key " + Key);
  ControlBinder binder(*this, *form);
  const std::vector<TDialogComponent*> work = BindingWorkList(form->Form());
  {
    // This scope has to end before the AfterPrepare loop, because that is where controls may write
    // values back, such as a check list storing its checks. If a control raises, the flag is still
    // cleared, but the remaining controls and the AfterPrepare loop are skipped.
    UpdatingScope updating(*this, false);
    for (TDialogComponent* control : work) {
      if (control == &form->Form().Form()) {
        FormBinder(binder).Prepare(*control);
      } else {
        form->ClassOf(*control).Prepare(binder, *control);
      }
    }
    UpdateFeatureInfoLabels(*form);
    // Rules test control properties, so they run after the bound values and labels are in place.
    ApplyDialogRules(ctx, form->Form());
  }
  for (TDialogComponent* control : work) form->ClassOf(*control).AfterPrepare(*form, *control);
}

void DialogRuntime::UnprepareDialog(const std::string& Key) {
  if (ctx.SilentMode) return;
  TPoolTemplate* form = FindDialog(Key);
  if (form == nullptr) throw Exception("No dialog is loaded under the key " + Key);
  UnpreparedDialogWindow = form->Window().Handle();
  UpdatingScope updating(*this, false);
  for (TDialogComponent* control : BindingWorkList(form->Form())) {
    TDialogComponent& c = *control;
    form->ClassOf(c).Unprepare(*form, c);
    // The form keeps plain pointers to its hooked memo and rich edit; pointer and name are cleared
    // together so that neither outlasts the binding.
    if (form->HookedMemo == &c) {
      form->HookedMemo = nullptr;
      form->HookedMemoName.clear();
    }
    if (form->HookedRichEdit == &c) {
      form->HookedRichEdit = nullptr;
      form->HookedRichEditName.clear();
    }
  }
  UpdateFeatureInfoLabels(*form);
  ApplyDialogRules(ctx, form->Form());
}

void UpdateFeatureInfoLabels(TPoolTemplate& form) {
  DialogRuntime& runtime = form.Runtime();
  for (const auto& control : form.Form().Components()) {
    if (!form.ClassOf(*control).ShowsFeatureInfo()) continue;
    const int tag = Tag(*control);
    if (tag < 2 || tag > 6) continue;
    std::string text;
    if (runtime.FeatureInfo) {
      // Failures are caught per label: the error is logged, that label goes blank and the others
      // are still filled.
      try {
        text = runtime.FeatureInfo(tag, form.SelectedFeature);
        if (tag == 2) text = ExpandNewlines(text);
      } catch (const std::exception& error) {
        runtime.ctx.Log.Write(std::string("Feature information: ") + error.what());
        text.clear();
      }
    }
    SetProperty(*control, "Caption", text);
  }
}

// From TabOrder 3 the focus goes to the direct child with 4. A gap in the numbering leaves the
// focus alone, and if two children share the number, the later one ends up with it.
void FocusNextControl(TPoolTemplate& form, TDialogComponent& sender) {
  const int next = IntegerProperty(sender, "TabOrder") + 1;
  for (TDialogComponent* child : form.Form().Form().Children()) {
    if (child->HasProperty("TabOrder") && IntegerProperty(*child, "TabOrder") == next) {
      form.Window().FocusControl(*child);
    }
  }
}

bool WantsFolderAutoComplete(TPoolTemplate& form, TDialogComponent& control) {
  if (!form.ClassOf(control).ShowsFolderText()) return false;
  const int tag = Tag(control);
  // For Tag 100 the hint has to match a component of this form; an ordinary variable name gives no
  // completion.
  return tag == 2 || (tag == 100 && form.Form().FindComponent(HintOf(control)) != nullptr);
}

void TPoolTemplate::LoadBoundControls() {
  RunContext& ctx = runtime_.ctx;
  UpdatingScope updating(runtime_, runtime_.ControlsUpdating);
  for (const auto& control : form_->Components()) {
    TDialogComponent& c = *control;
    if (Tag(c) != 100) continue;
    // A control that cannot be reloaded is logged and keeps the loop going for the rest.
    try {
      const std::string value = ExpandPath(ctx, GetVariable(ctx.VariableStore, HintOf(c)));
      ClassOf(c).LoadBound(*this, c, value);
    } catch (const std::exception& error) {
      ctx.Log.Write("Could not reload " + c.Name() + ": " + error.what());
    }
  }
}

// The picked folder is joined with the missing part of the target before it is shown: D:\Apps with
// the subfolder Vendor\App becomes D:\Apps\Vendor\App.
void TPoolTemplate::SetFolderEdits(const std::string& folder) {
  const std::string text =
      FolderEditText(runtime_.TargetDirChosen, runtime_.TargetSubFolder, folder);
  for (const auto& control : form_->Components()) {
    if (!ClassOf(*control).ShowsFolderText() || Tag(*control) != 2) continue;
    SetProperty(*control, "Text", text);
    // The change handler is run by name here so that the new text also reaches the bound variable.
    RunHandler("Edit1Change", *control);
  }
  UpdateFeatureInfoLabels(*this);
  ApplyDialogRules(runtime_.ctx, *form_);
}

void TPoolTemplate::SetCustomFolder(const std::string& folder, const std::string& control_name) {
  SetVariable(runtime_.ctx, AsciiUpperCase(control_name), AddBackslash(folder),
              "SetCustomDirectoryEditText");
  UpdateFeatureInfoLabels(*this);
  LoadBoundControls();
  ApplyDialogRules(runtime_.ctx, *form_);
}

}  // namespace qex
