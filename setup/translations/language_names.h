#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/context/run_context.h"

namespace qex {

// The languages the engine knows, by Windows language identifier (LCID).

// The LCID, as decimal text, of the language whose name equals `name` ignoring case; "1033"
// (English) for any other name.
std::string LanguageNameToLcid(std::string_view name);

// The display name of a listed LCID. Another locale of a listed language (German (Switzerland))
// gives that language; anything else gives "English".
std::string LcidToLanguageName(platform::Locale& locale, uint32_t lcid);

// The language identifier of the user's (`user_default`) or the system's default locale: its
// default language (`default_language`) or its language. 0 when it cannot be had.
uint32_t GetUILanguageId(platform::Locale& locale, bool user_default, bool default_language);

}  // namespace qex
