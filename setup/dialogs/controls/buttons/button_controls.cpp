/*
 * Attaches named click handlers to button-like controls, gives them captions, and registers one
 * constant binding object per component class name. Prepare sets OnClick and the caption, progress
 * refreshes set both again for push buttons, and Unprepare empties OnClick so that later clicks
 * run no handler. The objects hold settings but no control's state, which is why one object can
 * serve all controls of its class.
 */
#include "setup/dialogs/controls/buttons/button_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// Unlike PushButtonClass, this neither sets double buffering nor overrides RefreshProgress.
class SpeedButtonClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kButton; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    SetProperty(c, "OnClick", "SpeedButton1Click");
    binder.Caption(c);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnClick", "");
  }
};

// Raize check boxes and radio buttons: the bound variable gives the Checked state.
class CheckControlClass : public ControlClass {
 public:
  explicit CheckControlClass(bool radio) : radio_(radio) {}

  ControlView View() const override {
    return radio_ ? ControlView::kRadioButton : ControlView::kCheckBox;
  }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    SetBooleanProperty(c, "WordWrap", false);
    SetProperty(c, "OnClick", radio_ ? "RadioButton1Click" : "CheckBox1Click");
    // Without a bound value Checked is left as it is, so an unbound box keeps its designed or last
    // state.
    if (std::optional<std::string> value = binder.BoundValue(c)) {
      SetBooleanProperty(c, "Checked", TextToBool(*value));
    }
    binder.Caption(c);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnClick", "");
  }
  bool StoresRadioChoice() const override { return radio_; }

 private:
  bool radio_;
};

// A TBitBtn is a TButton with a click handler of its own; progress refreshes bind it as a
// button.
const PushButtonClass kPushButtonClass{{ControlView::kButton, "Button1Click", "Button1Click"}};
// glass_buffered and caption are not given in these initialisers, so they keep their default of
// true.
const PushButtonClass kBitBtnClass{{ControlView::kButton, "BitBtn1Click", "Button1Click"}};
const PushButtonClass kRzBmpButtonClass{{ControlView::kButton, "Button1Click", "Button1Click"}};
const SpeedButtonClass kSpeedButtonClass{};
const CheckControlClass kCheckBoxClass{false};
const CheckControlClass kRadioButtonClass{true};

}  // namespace

void PushButtonClass::Prepare(ControlBinder& binder, TDialogComponent& c) const {
  if (traits_.glass_buffered) binder.GlassBuffering(c);
  SetProperty(c, "OnClick", traits_.handler);
  if (traits_.caption) binder.Caption(c);
}

void PushButtonClass::Unprepare(TPoolTemplate&, TDialogComponent& c) const {
  SetProperty(c, "OnClick", "");
}

void PushButtonClass::RefreshProgress(const ProgressUpdate& update, TDialogComponent& c) const {
  RefreshPushControl(update, c, traits_.progress_handler);
}

// The form's hint is the key ControlBinder remembers original captions under, so `update` must
// carry the form the control belongs to.
void RefreshPushControl(const ProgressUpdate& update, TDialogComponent& c, const char* handler) {
  SetProperty(c, "OnClick", handler);
  update.runtime.RefreshControlCaption(c, update.form.Hint());
}

// The registered objects have static storage duration and live until the program ends.
void DeclareButtonControls(ControlClassTable& table) {
  table.Declare("TButton", kPushButtonClass);
  table.Declare("TBitBtn", kBitBtnClass);
  table.Declare("TRzBmpButton", kRzBmpButtonClass);
  table.Declare("TSpeedButton", kSpeedButtonClass);
  table.Declare("TRzCheckBox", kCheckBoxClass);
  table.Declare("TRzRadioButton", kRadioButtonClass);
}

}  // namespace qex
