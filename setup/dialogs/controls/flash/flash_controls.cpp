#include "setup/dialogs/controls/flash/flash_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"

namespace qex {
namespace {

// A panel that plays the movie of the support files (Tag 1) from the moment its dialog is
// prepared until it is unprepared.
class FlashFrameClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kFlashFrame; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    binder.Caption(c);
    if (Tag(c) != 1) return;
    const std::string& language = binder.Runtime().Captions.CurrentLanguage;
    if (!binder.ShowSupportDocument(c, {"movie." + language + ".swf", "movie.swf"}, "")) {
      SetProperty(c, "Caption", "Add a movie.swf file to your project to display it here.");
    }
  }
  void Unprepare(TPoolTemplate& form, TDialogComponent& c) const override {
    form.State(c).Playing = false;
    form.StateChanged(c);
  }
  void RefreshProgress(const ProgressUpdate& update, TDialogComponent& c) const override {
    update.runtime.RefreshControlCaption(c, update.form.Hint());
  }
};

// Non-visual: the owner form's glass frame. Its margins and sheet of glass are the form's frame
// seen through it (FormPropertyShown), except that a dialog file read sets only its own;
// switching glass on or off (unless the form's Tag is 1) switches the frame and the double
// buffering of the controls that need it on glass.
class VistaGlassClass : public ControlClass {
 public:
  void Loaded(TPoolTemplate& form, TDialogComponent& c) const override {
    if (!c.IsStored("GlassEnabled")) return;
    // Applied while the file was read: only the components read before it are affected.
    std::vector<TDialogComponent*> before;
    for (const auto& component : form.Form().Components()) {
      if (component.get() == &c) break;
      before.push_back(component.get());
    }
    SwitchGlass(form, BooleanProperty(c, "GlassEnabled"), before);
  }
  void PropertyChanged(TPoolTemplate& form, TDialogComponent& c,
                       const std::string& property) const override {
    if (property != "GlassEnabled") return;
    std::vector<TDialogComponent*> all;
    for (const auto& component : form.Form().Components()) all.push_back(component.get());
    SwitchGlass(form, BooleanProperty(c, "GlassEnabled"), all);
  }

 private:
  static void SwitchGlass(TPoolTemplate& form, bool on,
                          const std::vector<TDialogComponent*>& controls) {
    TDialogComponent& model = form.Form().Form();
    if (Tag(model) == 1) return;
    SetBooleanProperty(model, "GlassFrame.Enabled", on);
    for (TDialogComponent* control : controls) {
      if (form.ClassOf(*control).BufferedOnGlass()) {
        form.State(*control).DoubleBuffered = on;
      }
    }
  }
};

const FlashFrameClass kFlashFrameClass{};
const VistaGlassClass kVistaGlassClass{};

}  // namespace

void DeclareFlashControls(ControlClassTable& table) {
  table.Declare("TFlashFrame", kFlashFrameClass);
  table.Declare("TVistaGlass", kVistaGlassClass);
}

}  // namespace qex
