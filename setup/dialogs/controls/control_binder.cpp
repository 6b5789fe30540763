/*
 * Provides the shared steps control classes use to fill controls from variables, captions and
 * folders while a dialog is prepared. Captions and item lists go through CaptionHandling, which
 * records the original text, picks a translation when a language is set and then expands
 * variables. Folder controls go through StartFolder and SetLocation, and state changes are
 * announced to the form after they are written.
 */
#include "setup/dialogs/controls/control_binder.h"

#include "setup/dialogs/forms/lines_text.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/target_folders.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {

// The existing part of the target is worked out once, so a later change of $TARGETDIR$ needs a new
// binder. ctx_ is used in that initialiser and must stay declared before target_existing_.
ControlBinder::ControlBinder(DialogRuntime& runtime, TPoolTemplate& form)
    : runtime_(runtime),
      ctx_(runtime.ctx),
      form_(form),
      target_existing_(DeepestExistingFolder(ctx_, CollapseDoubleBackslashes(GetExpandedVariable(
                                                       ctx_.VariableStore, "$TARGETDIR$")))) {}

std::optional<std::string> ControlBinder::BoundValue(const TDialogComponent& control) {
  const std::string hint = HintOf(control);
  if (hint.empty() || GetExpandedVariableOrMarker(ctx_.VariableStore, hint) == kUndefinedMarker) {
    return std::nullopt;
  }
  return GetExpandedVariable(ctx_.VariableStore, hint);
}

void ControlBinder::GlassBuffering(TDialogComponent& control) {
  form_.State(control).DoubleBuffered =
      IsGlassActive(ctx_, runtime_.display, form_.Form().Form(), false);
}

// On a second prepare `text` may already be expanded or translated; returning the first remembered
// text keeps the variables in it open to fresh values.
std::string ControlBinder::Remembered(const std::string& control_name, const std::string& text) {
  runtime_.Captions.RememberOriginalCaption(form_.Hint(), control_name, text);
  return runtime_.Captions.GetOriginalCaption(form_.Hint(), control_name);
}

std::string ControlBinder::CaptionHandling(const std::string& control_name,
                                           const std::string& text) {
  // The original is recorded even when a translation is about to be used.
  const std::string first = Remembered(control_name, text);
  if (!runtime_.Captions.CurrentLanguage.empty()) {
    return ExpandVariables(ctx_.VariableStore,
                           runtime_.Captions.GetTranslatedCaption(form_.Hint(), control_name));
  }
  return ExpandVariables(ctx_.VariableStore, first);
}

void ControlBinder::Caption(TDialogComponent& control) {
  if (!control.HasProperty("Caption")) return;
  SetProperty(control, "Caption",
              CaptionHandling(control.Name(), TextProperty(control, "Caption")));
}

// The whole list is remembered and translated as one text, then split again, so a variable holding
// line breaks can yield several items. 'Red', '' and 'Green' become two items, which shifts Green
// to index 1.
void ControlBinder::ItemsHandling(TDialogComponent& control) {
  const std::string text =
      CaptionHandling(control.Name(), JoinLines(control.StringsProperty("Items"), false));
  std::vector<std::string> items = SplitLines(text);
  std::erase_if(items, [](const std::string& item) { return item.empty(); });
  control.SetStringsProperty("Items", items);
}

bool ControlBinder::Exists(const std::string& folder) {
  return DirectoryExistsAnsi(*ctx_.seams.file_system, folder);
}

void ControlBinder::SetLocation(TDialogComponent& control, const std::string& location) {
  form_.State(control).Location = location;
  form_.StateChanged(control);
}

std::optional<std::string> ControlBinder::StartFolder(const TDialogComponent& control,
                                                      bool parent_too) {
  std::optional<std::string> folder;
  if (std::optional<std::string> value = BoundValue(control); value && Exists(*value)) {
    folder = *value;
  }
  if (Tag(control) != 1) return folder;
  // With Tag 1 the target folder wins over the bound value, which remains the fallback.
  if (Exists(target_existing_)) return target_existing_;
  if (parent_too) {
    // The trailing backslash goes first; otherwise ExtractFilePath would return the same folder
    // instead of its parent.
    std::string parent = ExtractFilePath(RemoveBackslash(target_existing_));
    if (Exists(parent)) return parent;
  }
  return folder;
}

void ControlBinder::FolderControl(TDialogComponent& control, bool parent_too) {
  GlassBuffering(control);
  if (std::optional<std::string> folder = StartFolder(control, parent_too)) {
    SetLocation(control, *folder);
  }
}

bool ControlBinder::ShowSupportDocument(TDialogComponent& control,
                                        const std::vector<std::string>& files,
                                        const std::string& placeholder) {
  // The state is reset before the search so that a document from an earlier prepare does not
  // linger. The order of `files` is the order of preference.
  ControlState& state = form_.State(control);
  state.Document.clear();
  state.DocumentText = placeholder;
  for (const std::string& name : files) {
    const std::string path = AddBackslash(runtime_.DialogFolder) + name;
    if (FileExistsAnsi(*ctx_.seams.file_system, path)) {
      state.Document = path;
      state.DocumentText.clear();
      break;
    }
  }
  state.Playing = !state.Document.empty();
  form_.StateChanged(control);
  return !state.Document.empty();
}

}  // namespace qex
