/*
 * Reads a language's parameter translations from the support folder and puts them into the run
 * context in one step. A required file that cannot be read raises an error, which ends here as a
 * log line, cleared translations and an empty result.
 */
#include "setup/run/run_language.h"

#include "setup/debug_log/debug_log.h"
#include "setup/system/file_checks.h"
#include "setup/system/text_file_lines.h"
#include "setup/text/exceptions.h"
#include "setup/translations/translation_file.h"

namespace qex {
namespace {

std::vector<std::string> Lines(platform::FileSystem& fs, const std::string& file) {
  auto lines = ReadTextFileLines(fs, file);
  if (!lines) throw EInOutError("Unable to read " + file);
  return std::move(*lines);
}

}  // namespace

std::string LoadRunLanguage(RunContext& ctx, const std::string& language) {
  const std::string& folder = ctx.SupportFolder;
  try {
    // Filled locally and moved into the context only after the last read, so a failure midway
    // cannot leave a half-filled set there.
    ParameterTranslations translations;
    translations.Keys = HashedStringList(
        Lines(*ctx.seams.file_system, folder + ctx.Prologue.TranslationKeyName + ".mtx"));
    translations.Originals = Lines(*ctx.seams.file_system, folder + "translations.Original");
    translations.Translated = Lines(*ctx.seams.file_system, folder + "translations." + language);
    const std::string shared = folder + "shared.translations." + language;
    if (FileExistsAnsi(*ctx.seams.file_system, shared)) LoadMessageTable(ctx, shared);
    ctx.Translations = std::move(translations);
    return language;
  } catch (const Exception& error) {
    ctx.Log.Write(std::string("    ") + error.what());
    // Also drops the set of a language loaded earlier.
    ctx.Translations = ParameterTranslations();
    return std::string();
  }
}

}  // namespace qex
