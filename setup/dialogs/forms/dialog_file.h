#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "setup/context/run_context.h"
#include "setup/dialogs/forms/dialog_form.h"

namespace qex {

// A dialog definition file's bytes as the component model (resource header, form stream,
// classes and properties checked). Raises EFormStreamError naming the offset of what is wrong.
std::unique_ptr<TDialogForm> ReadDialogForm(std::string_view file);

// The lines of a rules file (split at CR LF, CR or LF; a last line without an end counts) as one
// comma text.
std::string RulesTextFromFile(std::string_view file);

// Reads `dialog_file` and its rules file `<dialog_file>.qexf` through the file system seam.
// Either file missing raises EFOpenError; a dialog file that cannot be read raises
// EFormStreamError.
std::unique_ptr<TDialogForm> LoadDialogDefinition(RunContext& ctx, const std::string& dialog_file);

}  // namespace qex
