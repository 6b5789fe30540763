#include "framework/api/startup_switches.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/api/vq_api_constants.h"
#include "unicode/utf8.h"

namespace framework {

namespace {

// The folder part of a path, up to and with its last separator; empty without one.
std::string_view FolderOf(std::string_view path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1);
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
  switches.ShowWarnings = file_system.AttributesWide(unicode::Utf8ToUtf16(marker)).has_value();
  return switches;
}

}  // namespace framework
