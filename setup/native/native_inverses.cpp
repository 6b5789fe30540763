/*
 * Undoes single recorded changes when a native change log is replayed, one handler for each kind
 * of entry. AddEngineInverses puts the handlers into the action table under the kind's name, and
 * each handler reads its arguments by position from the entry's data strings. The system calls
 * that change something run inside RetryStep, whose result decides how the replay goes on: kStop
 * makes a handler return false, kDone gets a log line, and other ends let the replay continue. An
 * entry too short or unreadable is passed over with true, so it cannot hold up the entries after
 * it. Handlers treat a target that is already gone as done, which lets a replay be repeated.
 */
#include "setup/native/native_inverses.h"

#include <optional>

#include "setup/debug_log/debug_log.h"
#include "setup/native/locked_files.h"
#include "setup/native/native_log_writer.h"
#include "setup/system/hex_text.h"
#include "setup/system/registry_keys.h"
#include "setup/system/registry_readers.h"
#include "setup/system/registry_writers.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// Under this key each value is named by a file's full path and holds the number of programs that
// share the file.
constexpr char kSharedDllsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";

std::string ErrorText(const std::string& what, uint32_t error) {
  return what + " (error " + std::to_string(error) + ")";
}

// Leaves `item` untouched when the entry is too short, so callers can chain several reads with ||
// and give up at the first missing one.
bool Item(const NativeUndoData& data, size_t index, std::string& item) {
  if (index >= data.size()) return false;
  item = data[index];
  return true;
}

void LogDone(TNativeThread& thread, const std::string& text) {
  thread.ctx().Log.Write("          < " + text + " >");
}

// The root key is the first item in registry entries. Both an empty entry and a text that names no
// root end up as nullopt, with one log line for either.
std::optional<platform::RootKey> Root(TNativeThread& thread, const NativeUndoData& data) {
  std::optional<platform::RootKey> root =
      data.empty() ? std::nullopt : RootKeyFromHandleText(data[0]);
  if (!root) thread.ctx().Log.Write("Native undo: no registry root in the entry");
  return root;
}

// Data is root, key, value name, then any number of keys to remove if they are empty. The value
// goes first, because a key still holding it would not count as empty.
bool DeleteRegistry(TNativeThread& thread, const NativeUndoData& data) {
  RunContext& ctx = thread.ctx();
  std::string key;
  std::string name;
  const std::optional<platform::RootKey> root = Root(thread, data);
  if (!root || !Item(data, 1, key) || !Item(data, 2, name)) return true;
  const std::string root_name = AddBackslash(RootKeyName(*root));
  StepEnd end = RetryStep(thread, [&](std::string& error_text) {
    uint32_t error = 0;
    // A value that is not there counts as deleted, so an entry replayed a second time raises no
    // error.
    if (RegRemoveValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, *root, key, name, error) ||
        error == platform::kErrorFileNotFound) {
      return true;
    }
    error_text = ErrorText(root_name + AddBackslash(key) + name + " cannot be deleted", error);
    return false;
  });
  if (end == StepEnd::kStop) return false;
  if (end == StepEnd::kDone) LogDone(thread, root_name + AddBackslash(key) + name);
  // The keys have to be listed from the innermost outwards. With item 3 "Software\A\B" and item 4
  // "Software\A", removing B may leave A empty and removable in turn; in the opposite order A
  // would still hold B and the loop would end at once.
  for (size_t level = 3; level < data.size(); ++level) {
    const std::string& level_key = data[level];
    // A key that still has content belongs to someone else too, and its parents hold that key, so
    // nothing further up can be empty either.
    if (!IsRegistryKeyEmpty(*ctx.seams.registry, ctx.Views.RegistryViewFlag, *root, level_key))
      break;
    end = RetryStep(thread, [&](std::string& error_text) {
      uint32_t error = 0;
      if (RegRemoveKey(*ctx.seams.registry, ctx.Views.RegistryViewFlag, *root, level_key, error) ||
          error == platform::kErrorFileNotFound) {
        return true;
      }
      error_text = ErrorText(root_name + level_key + " cannot be deleted", error);
      return false;
    });
    if (end == StepEnd::kStop) return false;
    if (end == StepEnd::kDone) LogDone(thread, root_name + level_key);
  }
  return true;
}

// Data is root, key, value name, registry type as a decimal number and the former bytes as hex.
// The bytes are written back raw with their type, so any kind of value returns unchanged.
bool RestoreRegistry(TNativeThread& thread, const NativeUndoData& data) {
  RunContext& ctx = thread.ctx();
  std::string key;
  std::string name;
  std::string type_text;
  std::string hex;
  const std::optional<platform::RootKey> root = Root(thread, data);
  if (!root || !Item(data, 1, key) || !Item(data, 2, name) || !Item(data, 3, type_text) ||
      !Item(data, 4, hex)) {
    return true;
  }
  const std::optional<int64_t> type = ParseDecimal(type_text);
  const std::optional<std::string> bytes = HexToBytes(hex);
  // The type is parsed as 64 bits and must fit the 32 bits it is cast to below; 4294967296 is
  // refused here instead of turning into 0.
  if (!type || *type < 0 || *type > 0xffffffffLL || !bytes) {
    ctx.Log.Write("Native undo: the prior value of " + key + "\\" + name + " does not read");
    return true;
  }
  const std::string path = AddBackslash(RootKeyName(*root)) + AddBackslash(key) + name;
  const StepEnd end = RetryStep(thread, [&](std::string& error_text) {
    uint32_t error = 0;
    if (RegWriteValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, *root, key, name, error,
                      *bytes, static_cast<uint32_t>(*type))) {
      return true;
    }
    error_text = ErrorText(path + " cannot be written", error);
    return false;
  });
  if (end == StepEnd::kDone) LogDone(thread, path);
  return end != StepEnd::kStop;
}

// Each data item is a folder, inner ones before outer ones, since the first folder with content
// ends the loop.
bool DeleteFolders(TNativeThread& thread, const NativeUndoData& data) {
  RunContext& ctx = thread.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  for (const std::string& folder : data) {
    // Only an existing folder with content stops the walk. A missing one passes on to the step
    // below, which succeeds without removing anything, and the next folder gets its turn.
    if (files.Attributes(folder) && !IsFolderEmpty(*ctx.seams.file_system, folder)) break;
    const StepEnd end = RetryStep(thread, [&](std::string& error_text) {
      if (!files.Attributes(folder) || files.RemoveFolder(folder)) return true;
      error_text = "The folder " + folder + " cannot be removed";
      return false;
    });
    if (end == StepEnd::kStop) return false;
    if (end == StepEnd::kDone) LogDone(thread, folder);
  }
  return true;
}

// Data is the file's path and the path of the saved copy. The copy is moved, not duplicated, so
// its absence tells that the restore has already happened.
bool RestoreFile(TNativeThread& thread, const NativeUndoData& data) {
  RunContext& ctx = thread.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  std::string path;
  std::string copy;
  if (!Item(data, 0, path) || !Item(data, 1, copy)) return true;
  // Put back once already.
  if (!files.Attributes(copy)) return true;
  const StepEnd end = RetryStep(thread, [&](std::string& error_text) {
    // Replacing a file fails while it is read-only, so its attributes are cleared first.
    if (files.Attributes(path)) files.SetAttributes(path, platform::kFileAttributeNormal);
    if (files.MoveFileReplacing(copy, path)) return true;
    bool renamed = false;
    // Reached when the direct move failed. If the call succeeds without a rename, the copy is
    // queued for the restart; in the other cases the path may have become free and the move is
    // tried once more.
    if (DeleteOrRenameLockedFile(ctx.seams, ctx.Log, path, true, renamed) && !renamed) {
      // In use and not to be moved aside: the copy replaces it at the next restart.
      if (MoveFileOnRestart(ctx.seams, copy, path)) {
        thread.control().WriteToRun([](RunContext& run) { run.Native.RebootNeeded = true; });
        return true;
      }
    } else if (files.MoveFileReplacing(copy, path)) {
      return true;
    }
    error_text = "The file " + path + " cannot be put back";
    return false;
  });
  // Also logged when the copy only takes its place at the restart, since that branch ends the step
  // as successful.
  if (end == StepEnd::kDone) LogDone(thread, path);
  return end != StepEnd::kStop;
}

bool UnshareFile(TNativeThread& thread, const NativeUndoData& data) {
  std::string path;
  if (!Item(data, 0, path)) return true;
  return UnshareNativeFile(thread, path, nullptr);
}

std::string FirstItem(TNativeThread&, const NativeUndoData& data) {
  return data.empty() ? std::string() : data.front();
}

}  // namespace

// Returns true for a file without a count, for a count of 0 and after a step that ended without
// kStop. Only a stopped step or a refusal by `before_delete` gives false.
bool UnshareNativeFile(TNativeThread& thread, const std::string& path,
                       const std::function<bool()>& before_delete) {
  RunContext& ctx = thread.ctx();
  constexpr platform::RootKey kMachine = platform::RootKey::kLocalMachine;
  if (!RegValueExists(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kMachine, kSharedDllsKey,
                      path))
    return true;
  uint32_t error = 0;
  uint32_t count = 10000;
  // A value that exists but does not read as a number is taken as 10000, so 9999 is written back
  // and the file stays. Setting it again after the failure makes the result independent of what
  // the call left in `count`.
  if (!RegReadDWord(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kMachine, kSharedDllsKey, path,
                    error, count))
    count = 10000;
  // A count already at 0 belongs to no one that this entry stands for: left as it is.
  if (count == 0) return true;
  // Done once, outside the retried step, so repeated tries write the same number. A count of 3 is
  // written back as 2; a count of 1 becomes 0 and the value is removed.
  --count;
  StepEnd end = RetryStep(thread, [&](std::string& error_text) {
    const bool written = count > 0 ? RegWriteDWord(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                                   kMachine, kSharedDllsKey, path, error, count)
                                   : RegRemoveValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                                    kMachine, kSharedDllsKey, path, error);
    if (!written)
      error_text = ErrorText("The shared count of " + path + " cannot be written", error);
    return written;
  });
  if (end == StepEnd::kStop) return false;
  // If removing the value did not end in kDone, the file is kept, because its count may still be
  // registered.
  if (count == 0 && end == StepEnd::kDone) {
    if (before_delete && !before_delete()) return false;
    end = DeleteNativeFile(thread, path);
    if (end == StepEnd::kStop) return false;
  }
  ctx.Log.Write("        < " + path + " >");
  return true;
}

StepEnd DeleteNativeFile(TNativeThread& thread, const std::string& path) {
  RunContext& ctx = thread.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  return RetryStep(thread, [&](std::string& error_text) {
    if (!files.Attributes(path)) return true;
    files.SetAttributes(path, platform::kFileAttributeNormal);
    // The second look covers a file that vanished although the delete reported failure.
    if (files.RemoveFile(path) || !files.Attributes(path)) return true;
    bool renamed = false;
    // A true result leads on to the restart request, and the step succeeds only if that request is
    // accepted. Otherwise a rename or a path that is now free is enough.
    if (DeleteOrRenameLockedFile(ctx.seams, ctx.Log, path, true, renamed)) {
      if (MoveFileOnRestart(ctx.seams, path, "")) {
        thread.control().WriteToRun([](RunContext& run) { run.Native.RebootNeeded = true; });
        return true;
      }
    } else if (renamed || !files.Attributes(path)) {
      return true;
    }
    error_text = "The file " + path + " cannot be deleted";
    return false;
  });
}

// Each entry pairs a function giving the text that describes the undo step with the function that
// performs it. The names are the keys by which logged entries find their inverse, so renaming one
// orphans entries already on disk.
void AddEngineInverses(NativeActionTable& table) {
  table.inverses["Delete Registry"] = {
      false,
      [](TNativeThread& thread, const NativeUndoData& data) {
        const std::optional<platform::RootKey> root =
            data.empty() ? std::nullopt : RootKeyFromHandleText(data[0]);
        // Describing must work for damaged entries as well, so a short one falls back to the bare
        // kind name before items 1 and 2 are touched.
        if (!root || data.size() < 3) return std::string("Delete Registry");
        return AddBackslash(RootKeyName(*root)) + AddBackslash(data[1]) + data[2];
      },
      DeleteRegistry};
  table.inverses["Delete File"] = {false, FirstItem,
                                   [](TNativeThread& thread, const NativeUndoData& data) {
                                     if (data.empty()) return true;
                                     const StepEnd end = DeleteNativeFile(thread, data.front());
                                     if (end == StepEnd::kDone) LogDone(thread, data.front());
                                     return end != StepEnd::kStop;
                                   }};
  table.inverses["Delete Folder"] = {false, FirstItem, DeleteFolders};
  table.inverses["Unshare File"] = {true,
                                    [](TNativeThread&, const NativeUndoData& data) {
                                      return "HKEY_LOCAL_MACHINE\\" + std::string(kSharedDllsKey) +
                                             "\\" + (data.empty() ? std::string() : data.front());
                                    },
                                    UnshareFile};
  table.inverses[kRestoreRegistryInverse] = {false,
                                             [](TNativeThread& thread, const NativeUndoData& data) {
                                               return data.size() < 3
                                                          ? std::string(kRestoreRegistryInverse)
                                                          : AddBackslash(data[1]) + data[2];
                                             },
                                             RestoreRegistry};
  table.inverses[kRestoreFileInverse] = {false, FirstItem, RestoreFile};
}

}  // namespace qex
