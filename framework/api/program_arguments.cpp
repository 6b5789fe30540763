/*
 * Sorts command-line arguments into module libraries and the rest by their last four characters
 * alone, without looking at the disk.
 */
#include "framework/api/program_arguments.h"

#include <algorithm>
#include <string_view>

namespace framework {
namespace {

bool NamesModuleLibrary(std::string_view argument) {
  constexpr std::string_view kExtension = ".zpk";
  // A bare ".zpk" has no name before the extension and counts as an ordinary argument; the check
  // also keeps the subtraction below within the text.
  if (argument.size() <= kExtension.size()) return false;
  return std::equal(kExtension.begin(), kExtension.end(), argument.end() - kExtension.size(),
                    [](char wanted, char c) {
                      return wanted ==
                             (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
                    });
}

}  // namespace

ProgramArguments SplitProgramArguments(const std::vector<std::string>& arguments) {
  ProgramArguments split;
  for (const std::string& argument : arguments) {
    (NamesModuleLibrary(argument) ? split.modules : split.others).push_back(argument);
  }
  return split;
}

}  // namespace framework
