/*
 * Reads three line-based text files into the lists of one DialogTranslations and hands it over
 * only when each of them could be read, so a caller gets the whole set or nothing.
 */
#include "setup/dialogs/runtime/dialog_translations.h"

#include <optional>
#include <vector>

#include "setup/debug_log/debug_log.h"
#include "setup/system/text_file_lines.h"

namespace qex {

DialogTranslations LoadDialogTranslations(RunContext& ctx, const std::string& language) {
  if (language.empty()) return DialogTranslations();
  // File names are appended directly, so the folder has to end in a backslash.
  const std::string& folder = ctx.SupportFolder;
  DialogTranslations translations;
  const std::pair<std::vector<std::string>*, std::string> files[] = {
      {&translations.DialogNames, folder + "translations.Map"},
      {&translations.ControlNames, folder + ctx.Prologue.TranslationKeyName + ".mtx"},
      {&translations.Texts, folder + "translations." + language},
  };
  for (const auto& [lines, file] : files) {
    std::optional<std::vector<std::string>> read = ReadTextFileLines(*ctx.seams.file_system, file);
    if (!read) {
      ctx.Log.Write("    The dialog translations cannot be read from " + file);
      // A new object drops lists already filled, such as DialogNames when the .mtx file fails.
      return DialogTranslations();
    }
    *lines = std::move(*read);
  }
  return translations;
}

}  // namespace qex
