/*
 * Reads one registry value and stores it as text in a setup variable. Both statements run through
 * RunRegistryRead, where a flag decides whether failure markers are kept or cleared. ValueText
 * returns values and failures alike as one string, so a failure travels as a marker text up to
 * that decision. The handlers in the catalogue pass statement parameters 1 to 4 on as list entries
 * 0 to 3.
 */
#include "setup/statements/registry/registry_statements.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/registry.h"
#include "setup/run/script_run.h"
#include "setup/script/statement_validation.h"
#include "setup/system/hex_text.h"
#include "setup/system/registry_data.h"
#include "setup/system/registry_view.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

std::string Parameter(const std::vector<std::string>& parameters, size_t index) {
  return index < parameters.size() ? parameters[index] : std::string();
}

// A decimal integer with an optional sign.
int RootKeyNumber(const std::string& text) {
  const std::optional<int32_t> number = ParseDecimal32(text);
  if (!number) throw EConvertError("'" + text + "' is not a valid integer value");
  return *number;
}

// The separator stands between items only: the data "A\0B\0\0" becomes "A$NEWLINE$B", and data
// without items gives empty text.
std::string JoinedItems(std::string_view data) {
  std::string joined;
  const auto items = MultiStringItems(WithoutTerminatingNul(data));
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += "$NEWLINE$";
    joined += items[i];
  }
  return joined;
}

// The value as text, or the marker of what went wrong.
std::string ValueText(platform::Registry& registry, uint32_t view_flag, int root_number,
                      const std::string& key, const std::string& name) {
  // The range is checked before the cast, so no number outside the five roots becomes a RootKey.
  if (root_number < 0 || root_number > 4) return kRegistryNoKey;
  std::unique_ptr<platform::RegistryKey> handle;
  // The view flag is part of the access mask and selects the 32-bit or 64-bit registry for this
  // key.
  if (registry.OpenKey(static_cast<platform::RootKey>(root_number), key,
                       platform::kKeyRead | view_flag, handle) != platform::kErrorSuccess) {
    return kRegistryNoKey;
  }
  platform::RegistryValue value;
  const uint32_t error = handle->QueryValue(name, value);
  // A missing value has its own marker; other query failures share the read error.
  if (error == platform::kErrorFileNotFound) return kRegistryNoValue;
  if (error != platform::kErrorSuccess) return kRegistryReadError;
  switch (value.type) {
    case platform::kRegSz:
    case platform::kRegExpandSz:
      return WithoutTerminatingNul(value.data);
    case platform::kRegDword: {
      const auto number = DwordFromData(value.data);
      // Data that gives no number, such as two bytes instead of four, counts as a read error.
      if (!number) return kRegistryReadError;
      // The cast makes the number signed: FF FF FF FF reads as -1.
      return std::to_string(static_cast<int32_t>(*number));
    }
    case platform::kRegBinary:
      return BytesToHex(value.data);
    case platform::kRegMultiSz:
      return JoinedItems(value.data);
    default:
      return kRegistryUnknownType;
  }
}

// Markers are known by their text alone, so a stored string that equals one is treated as a marker
// too. ValueText does not produce kRegistryBinaryValue itself, but a value may hold that text.
bool IsMarker(const std::string& text) {
  for (const char* marker : {kRegistryNoKey, kRegistryNoValue, kRegistryUnknownType,
                             kRegistryReadError, kRegistryBinaryValue}) {
    if (text == marker) return true;
  }
  return false;
}

void RunRegistryRead(RunContext& ctx, const std::vector<std::string>& parameters, bool keep_markers,
                     const char* statement) {
  // Parsed before anything else: when it throws, the result variable keeps its old value.
  const int root_number = RootKeyNumber(Parameter(parameters, 1));
  const std::string key = ExpandPath(ctx, Parameter(parameters, 2));
  const std::string name = ExpandPath(ctx, Parameter(parameters, 3));
  std::string result;
  {
    // The view flag must be read inside this scope, which sets it for the package. The block
    // closes the scope before the variable is updated.
    PackageRegistryViewScope view(ctx);
    result = ValueText(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root_number, key, name);
  }
  if (!keep_markers && IsMarker(result)) result.clear();
  UpdateVariable(ctx, Parameter(parameters, 0), result, statement);
}

std::vector<std::string> StatementParameters(const ScriptRun& run) {
  return {run.Param(1), run.Param(2), run.Param(3), run.Param(4)};
}

void StatementReadRegistry(ScriptRun& run) { ReadRegistry(run.ctx, StatementParameters(run)); }

void StatementCheckRegistry(ScriptRun& run) { CheckRegistry(run.ctx, StatementParameters(run)); }

}  // namespace

void ReadRegistry(RunContext& ctx, const std::vector<std::string>& parameters) {
  RunRegistryRead(ctx, parameters, false, "Read Registry");
}

void CheckRegistry(RunContext& ctx, const std::vector<std::string>& parameters) {
  RunRegistryRead(ctx, parameters, true, "Check Registry");
}

void AddRegistryStatements(StatementCatalogue& catalogue) {
  catalogue.Declare("Read Registry", StatementFamily::kRegistry, StatementReadRegistry,
                    {.check = ResultRequired<1>});
  catalogue.Declare("Check Registry", StatementFamily::kRegistry, StatementCheckRegistry,
                    {.check = ResultRequired<1>});
}

}  // namespace qex
