/*
 * Writes registry values by running the "Write Registry" action nested in the current one. Both
 * public functions turn their value into text and name its type, then share one helper that builds
 * the description.
 */
#include "setup/native/actions/native_registry_writes.h"

#include "setup/native/actions/nested_action.h"
#include "setup/text/comma_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

bool WriteRegistry(TNativeThread& thread, platform::RootKey root, const std::string& key,
                   const std::string& name, const std::string& value, const char* type,
                   bool permanent) {
  // The root travels as a decimal number, since a description holds only text.
  const std::string root_number = std::to_string(static_cast<uint32_t>(root));
  // The field order is permanent flag, root, key, name, value, type.
  return PerformNestedAction(
      thread, "Write Registry",
      ToCommaText({BoolToText(permanent), root_number, key, name, value, type}));
}

}  // namespace

bool WriteRegistryString(TNativeThread& thread, platform::RootKey root, const std::string& key,
                         const std::string& name, const std::string& value, bool permanent) {
  return WriteRegistry(thread, root, key, name, value, "STRING", permanent);
}

bool WriteRegistryInteger(TNativeThread& thread, platform::RootKey root, const std::string& key,
                          const std::string& name, int32_t value, bool permanent) {
  // The number 5 travels as the text "5", and the type field "INTEGER" tells it from a string.
  return WriteRegistry(thread, root, key, name, std::to_string(value), "INTEGER", permanent);
}

}  // namespace qex
