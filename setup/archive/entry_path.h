#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qex::archive {

// The folder components of an entry name, when extracting it keeps it inside the target folder:
// no absolute path, drive, parent reference, empty or dot component, character that Windows
// does not allow in names, and no device name (CON, NUL, COM1, ...). nullopt otherwise.
// Both '/' and '\' separate components.
std::optional<std::vector<std::u16string>> SafeEntryPath(std::u16string_view name);

// The entry name as the library lists it: '/' becomes '\'.
std::u16string DisplayName(std::u16string_view name);

}  // namespace qex::archive
