#pragma once

#include <cstdint>
#include <string>

#include "setup/dialogs/forms/dialog_form.h"

namespace qex {

class ControlBinder;
class DialogRuntime;
class TPoolTemplate;

// Which window a view creates for a control class; kNone for classes without one (non-visual
// components, and tab sheets, whose controls lie on their page control).
enum class ControlView {
  kNone,
  kLabel,
  kStaticText,
  kGlowLabel,
  kButton,
  kAeroButton,
  kPngButton,
  kBackButton,
  kCheckBox,
  kRadioButton,
  kEdit,
  kMaskEdit,
  kMemo,
  kRichEdit,
  kComboBox,
  kDriveCombo,
  kFilterCombo,
  kShellCombo,
  kListBox,
  kFileList,
  kDirectoryList,
  kShellList,
  kCheckList,
  kTree,
  kShellTree,
  kProgressBar,
  kGauge,
  kTrackBar,
  kUpDown,
  kImage,
  kPngImage,
  kAnimate,
  kBevel,
  kShape,
  kGroupBox,
  kPanel,
  kPageControl,
  kTabSheet,
  kHtmlViewer,
  kFlashFrame,
};

// The numbers and text a progress refresh shows.
struct ProgressValues {
  std::string text;
  int64_t position = 0;
  int64_t max = 0;
  int64_t min = 0;
};

// One progress refresh of the dialog on screen.
struct ProgressUpdate {
  DialogRuntime& runtime;
  TPoolTemplate& form;
  const ProgressValues& values;
};

// What one class of dialog controls does on the portable side: its binding when the dialog is
// prepared and unprepared, its part in a progress refresh and in reloading bound variables.
// Each class (or family) lives in its own folder under controls/ and is registered once by
// name (control_registry.h); a class inherits nothing from the class its schema derives from:
// what a derived class shares with its base it states itself.
class ControlClass {
 public:
  virtual ~ControlClass() = default;

  virtual ControlView View() const { return ControlView::kNone; }
  // Binds the control to its handlers, its variable and its support files.
  virtual void Prepare(ControlBinder&, TDialogComponent&) const {}
  // Runs once every control of the form is prepared (the first selection's events).
  virtual void AfterPrepare(TPoolTemplate&, TDialogComponent&) const {}
  // Detaches the handlers that Prepare attached and stops what plays.
  virtual void Unprepare(TPoolTemplate&, TDialogComponent&) const {}
  // Shows the progress values (progress controls, progress text) and refreshes captions.
  virtual void RefreshProgress(const ProgressUpdate&, TDialogComponent&) const {}
  // A Tag-100 control takes its bound variable's value (expanded) again.
  virtual void LoadBound(TPoolTemplate&, TDialogComponent&, const std::string&) const {}

  // Tags 2 to 6 show the selected feature's description and sizes.
  virtual bool ShowsFeatureInfo() const { return false; }
  // Tag 2 shows the chosen target folder; Tag 2 and bound Tag 100 complete folder names.
  virtual bool ShowsFolderText() const { return false; }
  // Its Checked state goes to its bound variable when any radio button is clicked.
  virtual bool StoresRadioChoice() const { return false; }
  // Double-buffered while the glass of a glass component is on.
  virtual bool BufferedOnGlass() const { return false; }

  // Once the dialog file is read (in the order the file lists the components).
  virtual void Loaded(TPoolTemplate&, TDialogComponent&) const {}
  // A published property of the component changed (before the view shows it).
  virtual void PropertyChanged(TPoolTemplate&, TDialogComponent&, const std::string&) const {}
};

}  // namespace qex
