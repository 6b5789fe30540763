#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// Push buttons (TButton, TBitBtn, TSpeedButton, TRzBmpButton), check boxes and radio buttons.
void DeclareButtonControls(ControlClassTable& table);

// What sets one push button class apart.
struct PushButtonTraits {
  ControlView view;
  // Bound when the dialog is prepared, and on each progress refresh.
  const char* handler;
  const char* progress_handler;
  // Double-buffered on glass (buttons that draw their own background are not).
  bool glass_buffered = true;
  // Has a caption in the run language.
  bool caption = true;
};

// Push buttons: TButton, TBitBtn, TRzBmpButton and the Aero buttons.
class PushButtonClass : public ControlClass {
 public:
  explicit PushButtonClass(PushButtonTraits traits) : traits_(traits) {}

  ControlView View() const override { return traits_.view; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override;
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override;
  void RefreshProgress(const ProgressUpdate& update, TDialogComponent& c) const override;
  bool BufferedOnGlass() const override { return traits_.glass_buffered; }

 private:
  PushButtonTraits traits_;
};

// A push control's click handler is (re)attached and its caption refreshed in the run
// language.
void RefreshPushControl(const ProgressUpdate& update, TDialogComponent& c, const char* handler);

}  // namespace qex
