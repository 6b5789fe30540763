#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Edits of an INI file's text as the system's profile functions make them, for the fake file
// system: sections and keys match without regard to ASCII case and with blanks trimmed, the
// first section of a name and its first key count; the text is written back with CR LF line
// ends.

// Blanks, line ends and the end-of-file mark trimmed from both ends.
std::string_view TrimProfileSpace(std::string_view text);
// The key's value: blanks trimmed, matching single or double quotes removed; nullopt when the
// section or the key is missing or the key's line has no "=".
std::optional<std::string> IniTextValue(std::string_view text, std::string_view section,
                                        std::string_view key);
// Replaces the key's line, or adds it at the end of its section (a new section at the end).
std::string SetIniTextValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);
// The text without the key's line, or without the section's lines.
std::string DeleteIniTextKey(std::string_view text, std::string_view section, std::string_view key);
std::string DeleteIniTextSection(std::string_view text, std::string_view section);
// The names of the sections, or of one section's keys (comment lines are none), in file order.
std::vector<std::string> IniTextSectionNames(std::string_view text);
std::vector<std::string> IniTextKeyNames(std::string_view text, std::string_view section);

}  // namespace platform
