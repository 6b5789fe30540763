#include "setup/installer/edits/package_database.h"
#include "setup/installer/edits/package_edits.h"
#include "setup/system/guid_text.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr const char* kInsertProperty =
    "INSERT INTO `Property` ( `Property` , `Value` ) VALUES ( ? , ? )";
constexpr const char* kUpdateProperty = "UPDATE `Property` SET `Value`=? WHERE `Property`=?";
constexpr const char* kSelectProperty = "SELECT `Value` FROM `Property` WHERE `Property`=?";

// A queued value as the package's custom actions read it: CR LF back in place of "$NEWLINE$",
// every apostrophe as "$QUOTE$".
std::string PropertyTableValue(std::string_view queued) {
  return ReplaceAllAsciiFold(ExpandNewlines(queued), "'", "$QUOTE$");
}

// Sets a property, adding its row when the table has none.
void SetProperty(PackageDatabase& package, const std::string& name, const std::string& value) {
  const bool inserted =
      package.Run(kInsertProperty, {QueryValue(name), QueryValue(value)}, true) == 0;
  if (!inserted) package.Run(kUpdateProperty, {QueryValue(value), QueryValue(name)});
}

// Adds `names` to a property that lists property names separated by ";", keeping the names it
// lists already.
void AddToNameList(PackageDatabase& package, const std::string& list,
                   const std::vector<std::string>& names) {
  std::string value;
  if (auto view = package.Select(kSelectProperty, {QueryValue(list)})) {
    std::unique_ptr<platform::DatabaseRecord> record;
    if (view->Fetch(record) == platform::kDatabaseSuccess) value = record->GetString(1);
  }
  for (const std::string& name : names) {
    if ((";" + value + ";").find(";" + name + ";") != std::string::npos) continue;
    if (!value.empty()) value += ";";
    value += name;
  }
  SetProperty(package, list, value);
}

// The new instance's codes: the package code in the summary, the product code in the table.
void WriteInstanceCodes(RunContext& ctx, PackageDatabase& package,
                        const std::string& package_path) {
  if (auto summary = package.Summary(1)) {
    package.LogFailure(
        "Setting the package code of",
        summary->SetString(platform::kSummaryRevisionNumber, ctx.Script.PackageCode));
    package.LogFailure("Saving the summary information of", summary->Persist());
  }
  package.Run(kUpdateProperty, {QueryValue(ctx.Script.ProductCode), QueryValue("ProductCode")});
  ctx.Installer.NewInstancePackage = package_path;
}

}  // namespace

void WriteMsiProperties(RunContext& ctx, const std::string& package_path) {
  InstallerState& state = ctx.Installer;
  if (state.NewInstance && !state.ComponentsRenumbered) {
    state.ComponentsRenumbered = true;
    RegenerateComponentIds(ctx.seams, ctx.Log, package_path);
  }
  if (state.PendingPropertyNames.empty()) return;

  {
    PackageDatabase package(ctx.seams, ctx.Log, package_path);
    const size_t count =
        std::min(state.PendingPropertyNames.size(), state.PendingPropertyValues.size());
    std::vector<std::string> secret_names;
    for (size_t i = 0; i < count && package.is_open(); ++i) {
      if (i + 1 == count && state.NewInstance) WriteInstanceCodes(ctx, package, package_path);
      const std::string& name = state.PendingPropertyNames[i];
      // A secret's value reaches the installer on the transaction's command line only: the
      // package stays on the machine (in the installer's own cache too).
      if (state.SecretPropertyNames.contains(name)) {
        secret_names.push_back(name);
        continue;
      }
      SetProperty(package, name, PropertyTableValue(state.PendingPropertyValues[i]));
    }
    if (!secret_names.empty()) {
      // Kept out of the installer's log, and passed on to its service in every kind of run.
      AddToNameList(package, "MsiHiddenProperties", secret_names);
      AddToNameList(package, "SecureCustomProperties", secret_names);
    }
    package.Commit();
  }
  state.PendingPropertyNames.clear();
  state.PendingPropertyValues.clear();
}

void RegenerateComponentIds(const platform::Platform& seams, DebugLog& log,
                            const std::string& package_path) {
  PackageDatabase package(seams, log, package_path);
  {
    auto view = package.Select("SELECT `ComponentId` FROM `Component`");
    if (view == nullptr) return;
    std::unique_ptr<platform::DatabaseRecord> record;
    while (view->Fetch(record) == platform::kDatabaseSuccess) {
      record->SetString(1, NewGuidText(*seams.system_info));
      package.LogFailure("Renumbering a component of",
                         view->Modify(platform::kModifyUpdate, *record));
    }
  }
  package.Commit();
}

}  // namespace qex
