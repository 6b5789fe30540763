#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace qex {

// The shell's texts of one pin verb (pin or unpin, taskbar or Start menu) in every installed
// user-interface language, sorted, without duplicates (case ignored). On Windows before 6.0 the
// taskbar has none and the Start menu's come from shell32.dll alone.
std::vector<std::string> GetPinVerbs(const platform::Platform& seams, bool pin, bool taskbar);

// `verb_name` is one of `verbs`, case ignored; when none is, the comparison is repeated without
// any "&". An empty name is no verb.
bool MatchesPinVerb(platform::Locale& locale, const std::string& verb_name,
                    const std::vector<std::string>& verbs);
bool IsPinVerb(const platform::Platform& seams, const std::string& verb_name, bool pin,
               bool taskbar);

}  // namespace qex
