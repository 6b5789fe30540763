#include "setup/dialogs/controls/buttons/button_controls.h"

#include "setup/dialogs/control_access.h"
#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/dialog_runtime.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// TButton, TBitBtn and TRzBmpButton.
class PushButtonClass : public ControlClass {
 public:
  PushButtonClass(const char* handler, const char* progress_handler)
      : handler_(handler), progress_handler_(progress_handler) {}

  ControlView View() const override { return ControlView::kButton; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    SetProperty(c, "OnClick", handler_);
    binder.Caption(c);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnClick", "");
  }
  void RefreshProgress(const ProgressUpdate& update, TDialogComponent& c) const override {
    RefreshPushControl(update, c, progress_handler_);
  }
  bool BufferedOnGlass() const override { return true; }

 private:
  const char* handler_;
  const char* progress_handler_;
};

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
const PushButtonClass kPushButtonClass{"Button1Click", "Button1Click"};
const PushButtonClass kBitBtnClass{"BitBtn1Click", "Button1Click"};
const PushButtonClass kRzBmpButtonClass{"Button1Click", "Button1Click"};
const SpeedButtonClass kSpeedButtonClass{};
const CheckControlClass kCheckBoxClass{false};
const CheckControlClass kRadioButtonClass{true};

}  // namespace

void RefreshPushControl(const ProgressUpdate& update, TDialogComponent& c, const char* handler) {
  SetProperty(c, "OnClick", handler);
  update.runtime.RefreshControlCaption(c, update.form.Hint());
}

void DeclareButtonControls(ControlClassTable& table) {
  table.Declare("TButton", kPushButtonClass);
  table.Declare("TBitBtn", kBitBtnClass);
  table.Declare("TRzBmpButton", kRzBmpButtonClass);
  table.Declare("TSpeedButton", kSpeedButtonClass);
  table.Declare("TRzCheckBox", kCheckBoxClass);
  table.Declare("TRzRadioButton", kRadioButtonClass);
}

}  // namespace qex
