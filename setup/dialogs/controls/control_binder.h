#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/context/run_context.h"
#include "setup/dialogs/forms/dialog_form.h"

namespace qex {

class DialogRuntime;
class TPoolTemplate;

// What the control classes share while a dialog is prepared: the bound variables, captions in
// the run language, glass buffering and the folders a folder control starts in.
class ControlBinder {
 public:
  ControlBinder(DialogRuntime& runtime, TPoolTemplate& form);

  RunContext& Ctx() { return ctx_; }
  DialogRuntime& Runtime() { return runtime_; }
  TPoolTemplate& Form() { return form_; }

  // The value of the variable the control is bound to; nullopt without a Hint or when the
  // variable is undefined.
  std::optional<std::string> BoundValue(const TDialogComponent& control);
  // Double buffering exactly while the form's glass frame is on.
  void GlassBuffering(TDialogComponent& control);
  // The first text the control had in the dialog file (remembered now when it is the first).
  std::string Remembered(const std::string& control_name, const std::string& text);
  // The caption in the run language, variables expanded.
  std::string CaptionHandling(const std::string& control_name, const std::string& text);
  void Caption(TDialogComponent& control);
  // Items in the run language; empty lines dropped.
  void ItemsHandling(TDialogComponent& control);

  bool Exists(const std::string& folder);
  void SetLocation(TDialogComponent& control, const std::string& location);
  // The deepest existing folder of the target folder.
  const std::string& TargetExisting() const { return target_existing_; }
  // The folder a folder control starts in: on Tag 1 the target's existing part (or, with
  // `parent_too`, its parent) when it exists, else the bound value when it is an existing
  // folder; nullopt when neither is.
  std::optional<std::string> StartFolder(const TDialogComponent& control, bool parent_too);
  // Glass buffering and the start folder as the control's location.
  void FolderControl(TDialogComponent& control, bool parent_too);
  // Shows the first support file of `files` that exists as the control's document, else the
  // placeholder as its text; true when a file was found.
  bool ShowSupportDocument(TDialogComponent& control, const std::vector<std::string>& files,
                           const std::string& placeholder);

 private:
  DialogRuntime& runtime_;
  RunContext& ctx_;
  TPoolTemplate& form_;
  std::string target_existing_;
};

}  // namespace qex
