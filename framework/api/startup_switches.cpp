#include "framework/api/startup_switches.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/catalogue/constants.h"

namespace framework {

namespace {

// The folder part of a path, up to and with its last separator; empty without one.
std::string_view FolderOf(std::string_view path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1);
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string result;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    if (code >= 0x10000) {
      code -= 0x10000;
      result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      result.push_back(static_cast<char16_t>(code));
    }
  }
  return result;
}

}  // namespace

StartupSwitches DetermineStartupSwitches(std::string_view program_path,
                                         platform::FileSystem& file_system) {
  StartupSwitches switches;
  std::string name(program_path.substr(FolderOf(program_path).size()));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  switches.IsDevHost = name == kDevHostExecutable;

  // The program's folder without its last element; with no program path, the root folder of
  // the current drive.
  std::string_view folder = FolderOf(program_path);
  if (!folder.empty()) folder = FolderOf(folder.substr(0, folder.size() - 1));
  const std::string marker = (folder.empty() ? std::string("\\") : std::string(folder)) +
                             std::string(constants::vq_api::TEST_INTERFACE_NIL_FILE);
  switches.ShowWarnings = file_system.AttributesWide(ToUtf16(marker)).has_value();
  return switches;
}

}  // namespace framework
