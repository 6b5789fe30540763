/*
 * Turns the bytes of a dialog definition and its rules file, both read through the run context's
 * file system, into one component model with the rules attached as comma text.
 */
#include "setup/dialogs/forms/dialog_file.h"

#include "setup/dialogs/forms/form_reader.h"
#include "setup/dialogs/forms/lines_text.h"
#include "setup/text/comma_text.h"

namespace qex {

namespace {

std::string ReadWholeFile(RunContext& ctx, const std::string& path) {
  std::optional<std::string> bytes = ctx.seams.file_system->ReadFile(path);
  if (!bytes) throw EFOpenError("Cannot open file \"" + path + "\"");
  return std::move(*bytes);
}

}  // namespace

std::unique_ptr<TDialogForm> ReadDialogForm(std::string_view file) {
  return TDialogForm::FromStream(ReadFormResource(file));
}

std::string RulesTextFromFile(std::string_view file) { return ToCommaText(SplitLines(file)); }

std::unique_ptr<TDialogForm> LoadDialogDefinition(RunContext& ctx, const std::string& dialog_file) {
  // Both files are read before either is parsed, so a missing rules file raises EFOpenError even
  // when the definition itself is malformed.
  const std::string definition = ReadWholeFile(ctx, dialog_file);
  const std::string rules = ReadWholeFile(ctx, dialog_file + ".qexf");
  std::unique_ptr<TDialogForm> form = ReadDialogForm(definition);
  form->RulesText = RulesTextFromFile(rules);
  return form;
}

}  // namespace qex
