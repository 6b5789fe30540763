/*
 * Turns a change that is about to be made into the entry that undoes it, and stores that entry in
 * the change logs. The recording functions build an entry and hand it to Record, which appends it
 * to the files first and to the run's memory only after that. RunEntries lists the run's entries
 * in order; RunSegments tells at which base they lie, at which index they start there and how many
 * they are. Recording has to come before the change, because the registry and folder functions
 * look at what exists at that moment. Dropping an entry works backwards through the same state.
 */
#include "setup/native/native_log_writer.h"

#include <array>
#include <exception>
#include <optional>
#include <vector>

#include "setup/debug_log/debug_log.h"
#include "setup/native/native_log_files.h"
#include "setup/native/native_settings.h"
#include "setup/run/engine_cache.h"
#include "setup/system/hex_text.h"
#include "setup/system/registry_readers.h"
#include "setup/text/comma_text.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// One row for each action whose entry follows from the action alone, without a look at the system.
struct InverseKind {
  std::string_view action;
  std::string_view inverse;
  int64_t weight;
  // The target is comma text kept as one data item.
  bool comma_target;
};

// The fixed inverses; "Write Registry" and "Create Folder" list the levels they create.
constexpr std::array<InverseKind, 11> kInverses = {{
    {"Create File", "Delete File", 1024, false},
    {"Register File", "Unregister File", 102400, false},
    {"Share File", "Unshare File", 512, false},
    {"Share Self Registering File", "Unshare Self Registering File", 102912, false},
    {"Install Assembly", "Remove Assembly", 102400, false},
    {"Create Service", "Delete Service", 5120, false},
    {"Install ODBC Driver", "Delete ODBC Driver", 10240, true},
    {"Set Environment", "Delete Environment", 1024, true},
    {"Edit INI File", "Remove INI Entry", 10240, true},
    {"Create ODBC DSN", "Remove ODBC DSN", 5120, true},
    // A file moved from its place (target: comma text of its source and target) goes back.
    {"Move File", kRestoreFileInverse, 1024, true},
}};

// A registry entry weighs one level for the value itself and one more for each key that is
// missing.
constexpr int64_t kRegistryLevelWeight = 512;
constexpr int64_t kFolderLevelWeight = 1024;

// A file of that name does not count as a folder, nor does a path without attributes.
bool FolderExists(platform::FileSystem& fs, const std::string& path) {
  const std::optional<uint32_t> attributes = fs.Attributes(path);
  return attributes && (*attributes & platform::kFileAttributeDirectory);
}

// The log base; while the worker holds the logs, the one its first entry found.
std::string RecordBase(RunContext& ctx) {
  NativeLogAppender& appender = ctx.Native.Appender;
  if (!appender.Hold) return GetNativeLogBase(ctx);
  // An empty HeldBase means not looked up yet. Once filled it wins over the settings, so a changed
  // log base has no effect on held logs.
  if (appender.HeldBase.empty()) appender.HeldBase = GetNativeLogBase(ctx);
  return appender.HeldBase;
}

// Writes the entry at the log base and adds it to the run's entries. The first entry of the run
// at a base checks the logs there and mends a torn last entry a crash left.
bool Record(RunContext& ctx, NativeLogEntry entry) {
  NativeEngineState& state = ctx.Native;
  const std::string base = RecordBase(ctx);
  // Only the last segment is compared, so going back to an earlier base starts another segment
  // with its own start index.
  if (state.RunSegments.empty() || state.RunSegments.back().Base != base) {
    NativeLogRead read = ReadNativeLogs(ctx, base);
    if (!read.ok) {
      ctx.Log.Write("Native change log entry " + entry.Element + " not recorded");
      return false;
    }
    // Rewriting just the entries that read removes the torn lines. Without it the next append
    // would land behind them and the four files would no longer line up.
    if (read.skipped && !WriteNativeLogFiles(ctx, base, read.entries)) {
      ctx.Log.Write("Native change logs " + base + " cannot be mended");
      return false;
    }
    // With 3 entries already in the logs, the run's first entry here gets index 3, so Start is 3.
    state.RunSegments.push_back({base, read.entries.size(), 0});
  }
  if (!AppendNativeLogEntries(ctx, base, {entry})) {
    ctx.Log.Write("Native change log entry " + entry.Element + " cannot be written at " + base);
    // A segment without entries must not stay: DropLastNativeLogEntry counts on the last segment
    // holding at least one. The next attempt then checks the logs afresh.
    if (state.RunSegments.back().Count == 0) state.RunSegments.pop_back();
    return false;
  }
  ++state.RunSegments.back().Count;
  // The move comes last because the append and the failure message still need the entry.
  state.RunEntries.push_back(std::move(entry));
  return true;
}

// ToCommaText quotes an item that contains commas, so a target that is comma text itself stays one
// item: Dsn,Drv,TRUE is stored with quotes around the whole.
NativeLogEntry Entry(const std::string& package_platform, std::string_view inverse,
                     const std::vector<std::string>& data, int64_t weight) {
  return NativeLogEntry{std::string(inverse), ToCommaText(data), weight, package_platform};
}

// The target is root, key and value name. Behind these three come the missing keys, deepest first:
// for SOFTWARE\Vendor\A\B with only SOFTWARE\Vendor present, SOFTWARE\Vendor\A\B and
// SOFTWARE\Vendor\A are added and the weight is 512 + 2 * 512 = 1536.
bool LogWriteRegistry(RunContext& ctx, std::string_view target) {
  std::vector<std::string> items = FromCommaText(target);
  if (items.size() != 3) {
    ctx.Log.Write("Native change log: the registry target " + std::string(target) +
                  " does not read");
    return false;
  }
  const std::optional<platform::RootKey> root = RootKeyFromHandleText(items[0]);
  if (!root) {
    ctx.Log.Write("Native change log: no registry root " + items[0]);
    return false;
  }
  std::string key = RemoveBackslash(items[1]);
  int64_t weight = kRegistryLevelWeight;
  while (!key.empty() &&
         !RegKeyExists(*ctx.seams.registry, ctx.Views.RegistryViewFlag, *root, key)) {
    items.push_back(key);
    weight += kRegistryLevelWeight;
    const size_t slash = key.rfind('\\');
    // A key without a backslash is the topmost level; the empty text then ends the loop.
    key = slash == std::string::npos ? std::string() : key.substr(0, slash);
  }
  return Record(ctx, Entry(ctx.Views.PackagePlatform, "Delete Registry", items, weight));
}

bool LogCreateFolder(RunContext& ctx, std::string_view target) {
  std::vector<std::string> levels;
  std::string folder = RemoveBackslash(target);
  // Up to the first folder that exists, or the drive's root.
  while (!folder.empty() && !FolderExists(*ctx.seams.file_system, folder) &&
         RemoveBackslash(ExtractFileDrive(folder)) != folder) {
    levels.push_back(folder);
    const std::string parent = RemoveBackslash(ExtractFilePath(folder));
    // A path that is its own parent would keep the loop running forever.
    if (parent == folder) break;
    folder = parent;
  }
  // Nothing will be created, so there is nothing to undo, and the caller may go on.
  if (levels.empty()) return true;
  const int64_t weight = kFolderLevelWeight * static_cast<int64_t>(levels.size());
  return Record(ctx, Entry(ctx.Views.PackagePlatform, "Delete Folder", levels, weight));
}

}  // namespace

// For the roots other than the current configuration the number comes from the enum value, so
// renumbering platform::RootKey would change what is written to the logs and how existing logs
// read.
std::string RootKeyHandleText(platform::RootKey root) {
  // The predefined handles are 0x80000000 and up; the logs hold them as signed numbers.
  const uint32_t handle = root == platform::RootKey::kCurrentConfig
                              ? 0x80000005u
                              : 0x80000000u + static_cast<uint32_t>(root);
  // The handle 0x80000002, for example, becomes -2147483646.
  return std::to_string(static_cast<int32_t>(handle));
}

// Compares with the text written for each root, so only that exact spelling is found:
// "-2147483646" reads, while the same handle as "2147483650" does not.
std::optional<platform::RootKey> RootKeyFromHandleText(std::string_view text) {
  for (platform::RootKey root : {platform::RootKey::kClassesRoot, platform::RootKey::kCurrentUser,
                                 platform::RootKey::kLocalMachine, platform::RootKey::kUsers,
                                 platform::RootKey::kCurrentConfig}) {
    if (RootKeyHandleText(root) == text) return root;
  }
  return std::nullopt;
}

std::string RootKeyName(platform::RootKey root) {
  switch (root) {
    case platform::RootKey::kClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case platform::RootKey::kCurrentUser:
      return "HKEY_CURRENT_USER";
    case platform::RootKey::kLocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case platform::RootKey::kUsers:
      return "HKEY_USERS";
    case platform::RootKey::kCurrentConfig:
      return "HKEY_CURRENT_CONFIG";
  }
  return "";
}

bool LogNativeUndoAction(RunContext& ctx, std::string_view action, std::string_view target) {
  // Logging turned off counts as success, since false would keep the caller from making the
  // change.
  if (IsNativeLoggingOff(ctx.VariableStore)) return true;
  // These two need their own functions because their entries depend on which levels exist now.
  if (action == "Write Registry") return LogWriteRegistry(ctx, target);
  if (action == "Create Folder") return LogCreateFolder(ctx, target);
  for (const InverseKind& kind : kInverses) {
    if (kind.action != action) continue;
    return Record(
        ctx, Entry(ctx.Views.PackagePlatform, kind.inverse, {std::string(target)}, kind.weight));
  }
  // An action missing from the table leaves only this message; the result stays true, so the
  // change goes ahead without an undo entry.
  ctx.Log.Write("Native change log: no inverse for " + std::string(action));
  return true;
}

// Looks up the inverse, not the action. Delete Registry, Delete Folder and Restore Registry are
// not in the table and give false, as their data is a list of separate items.
bool IsCommaTextInverse(std::string_view inverse) {
  for (const InverseKind& kind : kInverses) {
    if (kind.inverse == inverse && kind.comma_target) return true;
  }
  return false;
}

bool LogNativeRegistryReplace(RunContext& ctx, platform::RootKey root, const std::string& key,
                              const std::string& name, const platform::RegistryValue& prior) {
  if (IsNativeLoggingOff(ctx.VariableStore)) return true;
  // The value's bytes are stored as hex because the logs are line-based text, and raw data could
  // contain line ends or zero bytes.
  return Record(ctx, Entry(ctx.Views.PackagePlatform, kRestoreRegistryInverse,
                           {RootKeyHandleText(root), key, name, std::to_string(prior.type),
                            BytesToHex(prior.data)},
                           kRegistryLevelWeight));
}

// The order is copy first, entry second: an entry must not name a copy that is not on disk yet.
// Each failure after the copy was begun removes it again.
bool LogNativeFileReplace(RunContext& ctx, const std::string& path) {
  if (IsNativeLoggingOff(ctx.VariableStore)) return true;
  platform::FileSystem& files = *ctx.seams.file_system;
  const std::optional<std::string> bytes = files.ReadFile(path);
  if (!bytes) {
    ctx.Log.Write("Native change log: " + path + " cannot be read to keep a copy");
    return false;
  }
  // The copies live beside the default logs, one numbered file each.
  const std::string folder = NativeBackupFolder(ctx);
  if (!files.CreateFolderTree(RemoveBackslash(folder))) {
    ctx.Log.Write("Native change log: the folder " + folder + " cannot be created");
    return false;
  }
  std::string copy;
  // Takes the first free number, so a copy that an earlier entry refers to is not overwritten:
  // with file.0 and file.1 present the new one is file.2.
  for (size_t n = 0;; ++n) {
    copy = folder + "file." + std::to_string(n);
    if (!files.Attributes(copy)) break;
  }
  if (!files.WriteFile(copy, *bytes)) {
    ctx.Log.Write("Native change log: the copy " + copy + " cannot be written");
    files.RemoveFile(copy);
    return false;
  }
  if (!Record(ctx, Entry(ctx.Views.PackagePlatform, kRestoreFileInverse, {path, copy}, 1024))) {
    // No entry refers to the copy now, so nothing would ever put it back.
    files.RemoveFile(copy);
    return false;
  }
  return true;
}

std::string NativeBackupFolder(RunContext& ctx) {
  const bool all_users = TextToBool(GetVariable(ctx.VariableStore, "ALLUSERS"));
  // The result ends in a backslash, and LogNativeFileReplace appends the file name directly to it.
  return GetEngineCacheRoot(ctx, all_users) + ctx.Script.PackageCode + "\\backup\\";
}

void DropLastNativeLogEntry(RunContext& ctx) {
  NativeEngineState& state = ctx.Native;
  if (IsNativeLoggingOff(ctx.VariableStore) || state.RunEntries.empty()) return;
  // RunEntries is not empty here, so there is a last segment and its Count is at least 1.
  NativeLogSegment& segment = state.RunSegments.back();
  const NativeLogRead read = ReadNativeLogs(ctx, segment.Base);
  // The number of entries to leave in the files, counting those from before the run: with Start 3
  // and Count 2, keep is 4 and the entry at index 4 goes.
  const size_t keep = segment.Start + segment.Count - 1;
  if (read.ok && read.entries.size() >= keep) {
    std::vector<NativeLogEntry> entries(read.entries.begin(), read.entries.begin() + keep);
    if (!WriteNativeLogFiles(ctx, segment.Base, entries)) {
      ctx.Log.Write("Native change logs " + segment.Base + ": the last entry cannot be taken back");
    }
  } else {
    ctx.Log.Write("Native change logs " + segment.Base + ": the last entry is not there");
  }
  // Memory gives up the entry even when the files could not be changed; the log message is then
  // the only sign of the difference.
  state.RunEntries.pop_back();
  if (--segment.Count == 0) state.RunSegments.pop_back();
}

void LoadNativeLogs(RunContext& ctx) {
  NativeEngineState& state = ctx.Native;
  // The base is remembered because the lookup may give another result by the time the logs are
  // saved.
  state.LoadedBase = GetNativeLogBase(ctx);
  NativeLogRead read = ReadNativeLogs(ctx, state.LoadedBase);
  state.Loaded = std::move(read.entries);
  // Tells logs that could not be read from logs that are merely empty, as Loaded alone cannot.
  state.LogsLoaded = read.ok;
}

bool SaveNativeLogs(RunContext& ctx) {
  NativeEngineState& state = ctx.Native;
  bool saved = true;
  // Damaged logs were not loaded: writing would replace them by nothing.
  if (state.LogsLoaded) {
    saved = WriteNativeLogFiles(ctx, state.LoadedBase, state.Loaded);
    if (!saved) ctx.Log.Write("Native change logs " + state.LoadedBase + " cannot be written");
  }
  // Cleared after a failed write too, so a second save without a new load writes nothing and
  // returns true.
  state.Loaded.clear();
  state.LogsLoaded = false;
  return saved;
}

bool IsNativeInstanceInstalled(RunContext& ctx) {
  try {
    // Passing false keeps this check from creating the logs it is looking for.
    if (!NativeLogsExist(ctx, GetNativeLogBase(ctx), false)) return false;
    const std::string registered = GetRegisteredPackageFolder(ctx);
    return !registered.empty() &&
           SameTextAscii(ExtractFileName(RemoveBackslash(registered)), ctx.Script.PackageCode);
  } catch (const std::exception& error) {
    // A check that throws counts as not installed, so callers need no handling of their own.
    ctx.Log.Write(std::string("Native instance check failed: ") + error.what());
    return false;
  }
}

int IsProductInstalled(RunContext& ctx, const std::string& product_code) {
  // The value of INSTALLSTATE_DEFAULT in the Windows Installer API.
  constexpr int kInstallStateDefault = 5;
  // This check looks at the running package and ignores product_code, which matters only for the
  // question to the installer.
  if (IsNativeInstanceInstalled(ctx)) return kInstallStateDefault;
  return ctx.seams.installer->QueryProductState(product_code);
}

}  // namespace qex
