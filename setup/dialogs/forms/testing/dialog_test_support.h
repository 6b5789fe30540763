#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "setup/dialogs/forms/dialog_form.h"
#include "setup/dialogs/forms/form_reader.h"
#include "setup/dialogs/forms/form_text.h"
#include "setup/dialogs/forms/form_writer.h"

namespace qex {

// A dialog definition file compiled from the text form.
inline std::string DialogFile(std::string_view text) {
  return WriteFormResource(CompileFormText(text), "TPOOLTEMPLATE");
}

// The component model of a dialog written in the text form, read back from its file.
inline std::unique_ptr<TDialogForm> DialogFromText(std::string_view text) {
  return TDialogForm::FromStream(ReadFormResource(DialogFile(text)));
}

}  // namespace qex
