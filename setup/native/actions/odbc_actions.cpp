#include "setup/native/actions/odbc_actions.h"

#include <functional>
#include <string>
#include <vector>

#include "setup/debug_log/debug_log.h"
#include "setup/integration/odbc/odbc_installer.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_description.h"
#include "setup/native/actions/native_header_files.h"
#include "setup/native/actions/native_registry_writes.h"
#include "setup/native/actions/place_native_file.h"
#include "setup/native/native_inverses.h"
#include "setup/native/native_thread.h"
#include "setup/native/native_undo.h"
#include "setup/native/native_weights.h"
#include "setup/system/registry_keys.h"
#include "setup/system/registry_readers.h"
#include "setup/system/registry_writers.h"
#include "setup/text/comma_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

std::string DescribeDataSource(RunContext& ctx, int number) {
  return ToCommaText({ExpandedParam(ctx, number, 1), ExpandedParam(ctx, number, 2),
                      StatementParam(ctx.Script, number, 3), BracketedParam(ctx, number, 4)});
}

// A new data source is recorded before it is made; a failure takes the record back and is
// written to the debug log only: the action goes on as done.
bool CreateDataSource(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  const std::string& name = Field(fields, 0);
  const std::string& driver = Field(fields, 1);
  const bool system = TextToBool(Field(fields, 2));
  if (!thread.AddProgress(name, kNativeDataSourceWeight)) return false;
  const StepEnd end = LogUndoStep(thread, name, [&] {
    return thread.LogUndo("Create ODBC DSN", ToCommaText({name, driver, Field(fields, 2)}));
  });
  if (end != StepEnd::kDone) return end != StepEnd::kStop;
  std::string error;
  if (!AddDataSource(*ctx.seams.odbc, system, driver, name, Field(fields, 3), error)) {
    thread.DropLastLogEntry();
    ctx.Log.Write("        < " + name + " not created: " + error + " >");
    return true;
  }
  ctx.Log.Write("        < " + name + " >");
  return true;
}

bool UndoCreateDataSource(TNativeThread& thread, const NativeUndoData& data) {
  if (data.size() < 3) return true;
  RunContext& ctx = thread.ctx();
  std::string error;
  if (RemoveDataSource(*ctx.seams.odbc, TextToBool(data[2]), data[1], data[0], error)) {
    ctx.Log.Write("          < " + data[0] + " >");
  } else {
    ctx.Log.Write("          < " + data[0] + " not removed: " + error + " >");
  }
  return true;
}

std::string DescribeDriver(RunContext& ctx, int number) {
  return PrefixedDescription(ctx.Native, {ExpandedParam(ctx, number, 1), PathParam(ctx, number, 4),
                                          BracketedParam(ctx, number, 6)});
}

// Registers the driver in ODBCINST.INI with one more use; its files are `driver_file` and
// `setup_file` (none when empty). False when the action must stop.
bool RegisterDriver(TNativeThread& thread, const ActionFields& fields,
                    const std::string& driver_file, const std::string& setup_file) {
  RunContext& ctx = thread.ctx();
  const std::string& driver = Field(fields, 1);
  if (!thread.AddProgress(driver, 0)) return false;
  const std::string key = kOdbcDriversKey + driver;
  const bool existed =
      RegKeyExists(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kOdbcRoot, key);
  uint32_t error = 0;
  uint32_t count = 0;
  if (existed && !RegReadDWord(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kOdbcRoot, key,
                               "UsageCount", error, count))
    count = 1;
  const StepEnd end = LogUndoStep(thread, driver, [&] {
    return thread.LogUndo("Install ODBC Driver", ToCommaText({driver, driver_file, setup_file}));
  });
  if (end != StepEnd::kDone) return end != StepEnd::kStop;
  // The driver's values are the undo entry's to take back, not each their own.
  if (!existed) {
    if (!WriteRegistryString(thread, kOdbcRoot, key, "", "", true)) return false;
    if (!RegRemoveValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kOdbcRoot, key, "",
                        error)) {
      ctx.Log.Write("          < the default value of " + key + " stays: error " +
                    std::to_string(error) + " >");
    }
  }
  if (!WriteRegistryInteger(thread, kOdbcRoot, key, "UsageCount", static_cast<int32_t>(count + 1),
                            true)) {
    return false;
  }
  for (const auto& [name, value] : SplitNameValueLines(Field(fields, 3))) {
    if (!WriteRegistryString(thread, kOdbcRoot, key, name, value, true)) return false;
  }
  if (!WriteRegistryString(thread, kOdbcRoot, key, "Driver", driver_file, true)) return false;
  if (!setup_file.empty() &&
      !WriteRegistryString(thread, kOdbcRoot, key, "Setup", setup_file, true)) {
    return false;
  }
  if (!WriteRegistryString(thread, kOdbcRoot, kOdbcDriverListKey, driver, "Installed", true)) {
    return false;
  }
  ctx.Log.Write("        < " + driver + " >");
  return true;
}

// Fields: header, driver name, target folder, attributes. The header's files go to the target
// folder; right after the first one copied the driver is registered, unless a file was kept by
// the overwrite rule before (the driver that is there then stays as it is).
bool InstallDriver(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  const FileActionScope scope(thread);
  const std::string folder = AddBackslash(Field(fields, 2));
  const std::vector<NativeHeaderFile> files = NativeHeaderFiles(ctx, Field(fields, 0));
  bool copied = false;
  bool kept_first = false;
  for (const NativeHeaderFile& file : files) {
    PlaceFileOptions options;
    options.log_create = false;
    const PlacedFile placed =
        PlaceNativeFile(thread, file.Source, folder + ExtractFileName(file.RelativePath), options);
    if (placed.end == PlaceEnd::kStop) return false;
    if (placed.end == PlaceEnd::kKept && !copied) kept_first = true;
    if (placed.end != PlaceEnd::kPlaced || copied) continue;
    copied = true;
    if (kept_first) continue;
    const NativeHeaderFile& first = files.front();
    if (!RegisterDriver(thread, fields, folder + ExtractFileName(first.RelativePath),
                        first.Second.empty() ? std::string() : folder + first.Second)) {
      return false;
    }
  }
  return true;
}

// A registry change of the driver's undo with the retry pattern (a value or key that is gone
// already counts as removed), logged once it worked.
bool RegistryStep(TNativeThread& thread, const std::string& subject,
                  const std::function<bool(uint32_t& error)>& change) {
  const StepEnd end = RetryCodedStep(thread, subject, [&](uint32_t& code) {
    return change(code) || code == platform::kErrorFileNotFound;
  });
  if (end == StepEnd::kDone) thread.ctx().Log.Write("          < " + subject + " >");
  return end != StepEnd::kStop;
}

// Takes one use of the driver back: the usage count goes down by one; the last use removes the
// driver's files, its key and its entry in the list of drivers. A driver whose key is gone has
// nothing left to count and is left alone.
bool DeleteDriver(TNativeThread& thread, const NativeUndoData& data) {
  if (data.size() < 2) return true;
  RunContext& ctx = thread.ctx();
  const std::string& driver = data[0];
  const std::string key = kOdbcDriversKey + driver;
  if (!RegKeyExists(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kOdbcRoot, key)) {
    ctx.Log.Write("          < " + key + " is gone; nothing to remove >");
    return true;
  }
  uint32_t error = 0;
  uint32_t count = 1;
  if (!RegReadDWord(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kOdbcRoot, key, "UsageCount",
                    error, count))
    count = 1;
  if (count > 1) {
    --count;
    return RegistryStep(thread, AddBackslash(key) + "UsageCount\\" + std::to_string(count),
                        [&](uint32_t& code) {
                          return RegWriteDWord(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                               kOdbcRoot, key, "UsageCount", code, count);
                        });
  }
  for (size_t file = 1; file < 3 && file < data.size(); ++file) {
    if (data[file].empty()) continue;
    const StepEnd end = DeleteNativeFile(thread, data[file]);
    if (end == StepEnd::kStop) return false;
    if (end == StepEnd::kDone) ctx.Log.Write("          < " + data[file] + " >");
  }
  return RegistryStep(thread, key,
                      [&](uint32_t& code) {
                        return RegRemoveKey(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                            kOdbcRoot, key, code);
                      }) &&
         RegistryStep(thread, AddBackslash(kOdbcDriverListKey) + driver, [&](uint32_t& code) {
           return RegRemoveValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kOdbcRoot,
                                 kOdbcDriverListKey, driver, code);
         });
}

}  // namespace

void AddOdbcActions(NativeActionTable& table) {
  table.actions["Install ODBC Driver"] = {DescribeDriver, FramedAction(InstallDriver), nullptr};
  table.actions["Create ODBC DSN"] = {DescribeDataSource, FramedAction(CreateDataSource), nullptr};
  table.inverses["Remove ODBC DSN"] = {true,
                                       [](TNativeThread&, const NativeUndoData& data) {
                                         return data.empty() ? std::string("Remove ODBC DSN")
                                                             : data.front();
                                       },
                                       UndoCreateDataSource};
  table.inverses["Delete ODBC Driver"] = {true,
                                          [](TNativeThread&, const NativeUndoData& data) {
                                            return data.empty() ? std::string("Delete ODBC Driver")
                                                                : data.front();
                                          },
                                          DeleteDriver};
}

}  // namespace qex
