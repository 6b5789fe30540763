#include "setup/native/actions/odbc_actions.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/odbc.h"
#include "setup/debug_log/debug_log.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_description.h"
#include "setup/native/native_inverses.h"
#include "setup/native/native_thread.h"
#include "setup/native/native_undo.h"
#include "setup/system/registry_keys.h"
#include "setup/system/registry_readers.h"
#include "setup/system/registry_writers.h"
#include "setup/text/comma_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr int64_t kDataSourceWeight = 5120;
constexpr char kDriversKey[] = "SOFTWARE\\ODBC\\ODBCINST.INI\\";
constexpr char kDriverListKey[] = "SOFTWARE\\ODBC\\ODBCINST.INI\\ODBC Drivers";
constexpr platform::RootKey kMachine = platform::RootKey::kLocalMachine;

std::string DescribeDataSource(RunContext& ctx, int number) {
  return ToCommaText({ExpandedParam(ctx, number, 1), ExpandedParam(ctx, number, 2),
                      StatementParam(ctx, number, 3), BracketedParam(ctx, number, 4)});
}

// A new data source is recorded before it is made; a failure takes the record back and is
// written to the debug log only: the action goes on as done.
bool CreateDataSource(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  const std::string& name = Field(fields, 0);
  const std::string& driver = Field(fields, 1);
  const bool system = TextToBool(Field(fields, 2));
  if (!thread.AddProgress(name, kDataSourceWeight)) return false;
  const StepEnd end = LogUndoStep(thread, name, [&] {
    return thread.LogUndo("Create ODBC DSN", ToCommaText({name, driver, Field(fields, 2)}));
  });
  if (end != StepEnd::kDone) return end != StepEnd::kStop;
  std::string error;
  if (!ctx.seams.odbc->ConfigDataSource(
          system ? platform::kOdbcAddSystemDsn : platform::kOdbcAddDsn, driver,
          DataSourceAttributes(name, Field(fields, 3)), error)) {
    thread.DropLastLogEntry();
    WriteDebugLog(ctx, "        < " + name + " not created: " + error + " >");
    return true;
  }
  WriteDebugLog(ctx, "        < " + name + " >");
  return true;
}

bool RemoveDataSource(TNativeThread& thread, const NativeUndoData& data) {
  if (data.size() < 3) return true;
  RunContext& ctx = thread.ctx();
  std::string error;
  if (ctx.seams.odbc->ConfigDataSource(
          TextToBool(data[2]) ? platform::kOdbcRemoveSystemDsn : platform::kOdbcRemoveDsn, data[1],
          DataSourceAttributes(data[0], ""), error)) {
    WriteDebugLog(ctx, "          < " + data[0] + " >");
  } else {
    WriteDebugLog(ctx, "          < " + data[0] + " not removed: " + error + " >");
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
  if (end == StepEnd::kDone) WriteDebugLog(thread.ctx(), "          < " + subject + " >");
  return end != StepEnd::kStop;
}

// Takes one use of the driver back: the usage count goes down by one; the last use removes the
// driver's files, its key and its entry in the list of drivers. A driver whose key is gone has
// nothing left to count and is left alone.
bool DeleteDriver(TNativeThread& thread, const NativeUndoData& data) {
  if (data.size() < 2) return true;
  RunContext& ctx = thread.ctx();
  const std::string& driver = data[0];
  const std::string key = kDriversKey + driver;
  if (!RegKeyExists(ctx, kMachine, key)) {
    WriteDebugLog(ctx, "          < " + key + " is gone; nothing to remove >");
    return true;
  }
  uint32_t error = 0;
  uint32_t count = 1;
  if (!RegReadDWord(ctx, kMachine, key, "UsageCount", error, count)) count = 1;
  if (count > 1) {
    --count;
    return RegistryStep(thread, AddBackslash(key) + "UsageCount\\" + std::to_string(count),
                        [&](uint32_t& code) {
                          return RegWriteDWord(ctx, kMachine, key, "UsageCount", code, count);
                        });
  }
  for (size_t file = 1; file < 3 && file < data.size(); ++file) {
    if (data[file].empty()) continue;
    const StepEnd end = DeleteNativeFile(thread, data[file]);
    if (end == StepEnd::kStop) return false;
    if (end == StepEnd::kDone) WriteDebugLog(ctx, "          < " + data[file] + " >");
  }
  return RegistryStep(thread, key,
                      [&](uint32_t& code) { return RegRemoveKey(ctx, kMachine, key, code); }) &&
         RegistryStep(thread, AddBackslash(kDriverListKey) + driver, [&](uint32_t& code) {
           return RegRemoveValue(ctx, kMachine, kDriverListKey, driver, code);
         });
}

}  // namespace

std::string DataSourceAttributes(std::string_view name, std::string_view lines) {
  std::string attributes = "DSN=" + std::string(name) + '\0';
  const std::string text = ExpandNewlines(lines);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) attributes += text.substr(start, end - start) + '\0';
    start = end + 2;
  }
  return attributes + '\0';
}

void AddOdbcActions(NativeActionTable& table) {
  table.actions["Create ODBC DSN"] = {DescribeDataSource, FramedAction(CreateDataSource), nullptr};
  table.inverses["Remove ODBC DSN"] = {true,
                                       [](TNativeThread&, const NativeUndoData& data) {
                                         return data.empty() ? std::string("Remove ODBC DSN")
                                                             : data.front();
                                       },
                                       RemoveDataSource};
  table.inverses["Delete ODBC Driver"] = {true,
                                          [](TNativeThread&, const NativeUndoData& data) {
                                            return data.empty() ? std::string("Delete ODBC Driver")
                                                                : data.front();
                                          },
                                          DeleteDriver};
}

}  // namespace qex
