/*
 * Provides small install actions that drive the native engine in tests. Each of the three real
 * ones splits its description into items, records the undo entry, makes the change inside
 * RetryStep and then adds progress. The entry comes first so that a crash between the two still
 * leaves something to undo. The constructor fills the table with the engine's inverses and with
 * lambdas that note each performed statement and read the test's settings. Those lambdas hold a
 * pointer to the object, so it must outlive its table, and a copied table still refers to the
 * first object.
 */
#include "setup/native/testing/native_test_actions.h"

#include <stdexcept>

#include "setup/native/native_inverses.h"
#include "setup/native/native_log_writer.h"
#include "setup/native/native_thread.h"
#include "setup/native/native_undo.h"
#include "setup/system/registry_readers.h"
#include "setup/system/registry_writers.h"
#include "setup/text/comma_text.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// Callers index the result without checking its size, so a description must carry all the items
// its action needs.
std::vector<std::string> Items(TNativeThread& thread) { return FromCommaText(thread.Description); }

// The test's crash point: after the run's entry of this number.
bool Logged(RunContext& ctx, bool logged, int crash_point) {
  // The count includes the entry just written: a crash point of 2 throws after the second entry,
  // before its change. The default of -1 matches no count.
  if (logged && static_cast<int>(ctx.Native.RunEntries.size()) == crash_point) {
    throw std::runtime_error("crash");
  }
  return logged;
}

bool WriteRegistry(TNativeThread& thread, int crash_point) {
  RunContext& ctx = thread.ctx();
  const std::vector<std::string> items = Items(thread);
  // The root is dereferenced unchecked, so the first item must be a valid root handle text.
  const platform::RootKey root = *RootKeyFromHandleText(items[0]);
  std::string prior;
  uint32_t type = 0;
  uint32_t error = 0;
  bool logged = false;
  // The old value must be read before the write below replaces it. Only when both its type and its
  // data can be read is it logged as a replacement; otherwise the entry names just the root, key
  // and value name.
  if (RegGetValueType(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, items[1], items[2],
                      type) &&
      RegReadValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, items[1], items[2], error,
                   prior, type)) {
    logged = LogNativeRegistryReplace(ctx, root, items[1], items[2], {type, prior});
  } else {
    logged =
        LogNativeUndoAction(ctx, "Write Registry", ToCommaText({items[0], items[1], items[2]}));
  }
  // Without a written entry the change is not made, since it could not be undone.
  if (!Logged(ctx, logged, crash_point)) return false;
  const StepEnd end = RetryStep(thread, [&](std::string& error_text) {
    if (RegWriteString(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, items[1], items[2],
                       error, items[3]))
      return true;
    error_text = "Cannot write " + items[1];
    return false;
  });
  // Only a stop ends the action. A skipped write falls through and still adds its weight.
  if (end == StepEnd::kStop) return false;
  return thread.AddProgress(items[1], 512);
}

bool CreateFolder(TNativeThread& thread, int crash_point) {
  RunContext& ctx = thread.ctx();
  const std::string folder = Items(thread)[0];
  if (!Logged(ctx, LogNativeUndoAction(ctx, "Create Folder", folder), crash_point)) return false;
  const StepEnd end = RetryStep(thread, [&](std::string& error_text) {
    // The trailing backslash is dropped for the call only; the undo entry keeps the folder as the
    // description gives it.
    if (ctx.seams.file_system->CreateFolderTree(RemoveBackslash(folder))) return true;
    error_text = "Cannot create " + folder;
    return false;
  });
  if (end == StepEnd::kStop) return false;
  return thread.AddProgress(folder, 1024);
}

bool InstallFile(TNativeThread& thread, int crash_point) {
  RunContext& ctx = thread.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  const std::vector<std::string> items = Items(thread);
  const std::string& path = items[0];
  // The third item is optional, hence the size check before it is read.
  const bool newer = items.size() > 2 && items[2] == "NEWER";
  bool overwrite = true;
  // A true result means the run must stop, while the choice to replace the file comes back in
  // overwrite. The facts are fixed apart from the newer flag, so a test steers the rule through
  // that flag alone.
  if (thread.HandleOverwrite(
          "new", path,
          [&] {
            return NativeFileFacts{newer, "1.0", "2020-01-01", "2.0", "2026-01-01"};
          },
          overwrite)) {
    return false;
  }
  // A file that is kept gets no undo entry, as nothing changed, but its weight still counts.
  if (!overwrite) return thread.AddProgress(path, 1024);
  // Existence has to be checked before the write, because afterwards the path exists either way
  // and a new file would be logged as a replacement.
  const bool logged = files.Attributes(path) ? LogNativeFileReplace(ctx, path)
                                             : LogNativeUndoAction(ctx, "Create File", path);
  if (!Logged(ctx, logged, crash_point)) return false;
  const StepEnd end = RetryStep(thread, [&](std::string& error_text) {
    if (files.WriteFile(path, items[1])) return true;
    error_text = "Cannot write " + path;
    return false;
  });
  if (end == StepEnd::kStop) return false;
  return thread.AddProgress(path, 1024);
}

}  // namespace

NativeTestActions::NativeTestActions() {
  AddEngineInverses(table);
  // A statement number without a description makes at() throw, so a test that forgets one fails at
  // once.
  auto describe = [this](RunContext&, int number) { return descriptions.at(number); };
  auto counted = [this](bool (*perform)(TNativeThread&, int)) {
    return [this, perform](TNativeThread& thread) {
      performed.push_back(thread.StatementNumber);
      // The crash point is read when the action runs, so a test can set it after construction.
      return perform(thread, crash_after_entries);
    };
  };
  table.actions["Write Registry"] = {describe, counted(WriteRegistry), nullptr};
  table.actions["Create Folder"] = {describe, counted(CreateFolder), nullptr};
  table.actions["Install Files"] = {describe, counted(InstallFile), nullptr};
  table.actions["Fail Step"] = {describe,
                                [this](TNativeThread& thread) {
                                  performed.push_back(thread.StatementNumber);
                                  const StepEnd end =
                                      RetryStep(thread, [&](std::string& error_text) {
                                        // With failures_left at 2 and retry answered twice, the
                                        // first two attempts fail and the third succeeds. A skip
                                        // leaves the rest of the count for the next statement.
                                        if (failures_left == 0) return true;
                                        --failures_left;
                                        error_text = thread.Description;
                                        return false;
                                      });
                                  return end != StepEnd::kStop;
                                },
                                nullptr};
  table.actions["Stop Here"] = {describe,
                                [this](TNativeThread& thread) {
                                  performed.push_back(thread.StatementNumber);
                                  // The entry is written although nothing is created, which gives
                                  // a rollback after the stop something to process.
                                  LogNativeUndoAction(thread.ctx(), "Create File",
                                                      thread.Description);
                                  return false;
                                },
                                nullptr};
}

}  // namespace qex
