#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// Loads the translations of `language` from the support folder: the parameter translations
// (keys <key name>.mtx, translations.Original, translations.<language>) and the engine's texts of
// shared.translations.<language> when that file exists. Returns the language, or empty text when
// a file could not be read (the default texts stay then).
std::string LoadRunLanguage(RunContext& ctx, const std::string& language);

}  // namespace qex
