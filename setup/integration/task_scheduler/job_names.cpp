/*
 * Adds and removes the ".job" extension of task names and tells why a name cannot serve as a job
 * file name. Both extension functions rely on the same case-blind test, so they agree on what
 * counts as the extension.
 */
#include "setup/integration/task_scheduler/job_names.h"

#include <string_view>

#include "setup/text/text.h"

namespace qex {
namespace {

constexpr char kJobExtension[] = ".job";
constexpr size_t kJobExtensionChars = 4;

bool HasJobExtension(const std::string& name) {
  if (name.size() < kJobExtensionChars) return false;
  const std::string tail = name.substr(name.size() - kJobExtensionChars);
  return AsciiUpperCase(tail) == AsciiUpperCase(kJobExtension);
}

}  // namespace

std::string AddJobExtension(const std::string& name) {
  return HasJobExtension(name) ? name : name + kJobExtension;
}

std::string RemoveJobExtension(const std::string& name) {
  return HasJobExtension(name) ? name.substr(0, name.size() - kJobExtensionChars) : name;
}

std::optional<std::string> TaskNameFault(const std::string& name) {
  if (name.empty()) return "the name is empty";
  if (name.find("..") != std::string::npos) return "the name holds \"..\"";
  for (const char c : name) {
    if (c == '\\' || c == '/' || c == ':') return "the name holds a folder part";
    // The cast matters where char is signed: 0xFC would be -4 there and be refused as a control
    // character, although a file name can hold it.
    if (static_cast<unsigned char>(c) < 32 ||
        std::string_view("*?\"<>|").find(c) != std::string_view::npos) {
      return "the name holds a character a file name cannot hold";
    }
  }
  return std::nullopt;
}

}  // namespace qex
