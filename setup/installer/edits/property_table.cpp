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
    RegenerateComponentIds(ctx, package_path);
  }
  if (state.PendingPropertyNames.empty()) return;

  {
    PackageDatabase package(ctx, package_path);
    const size_t count =
        std::min(state.PendingPropertyNames.size(), state.PendingPropertyValues.size());
    for (size_t i = 0; i < count && package.is_open(); ++i) {
      if (i + 1 == count && state.NewInstance) WriteInstanceCodes(ctx, package, package_path);
      SetProperty(package, state.PendingPropertyNames[i],
                  PropertyTableValue(state.PendingPropertyValues[i]));
    }
    package.Commit();
  }
  state.PendingPropertyNames.clear();
  state.PendingPropertyValues.clear();
}

void RegenerateComponentIds(RunContext& ctx, const std::string& package_path) {
  PackageDatabase package(ctx, package_path);
  {
    auto view = package.Select("SELECT `ComponentId` FROM `Component`");
    if (view == nullptr) return;
    std::unique_ptr<platform::DatabaseRecord> record;
    while (view->Fetch(record) == platform::kDatabaseSuccess) {
      record->SetString(1, NewGuidText(ctx));
      package.LogFailure("Renumbering a component of",
                         view->Modify(platform::kModifyUpdate, *record));
    }
  }
  package.Commit();
}

}  // namespace qex
