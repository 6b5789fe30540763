/*
 * Copies the files of a script header into a target folder and, as the flags ask, registers them,
 * counts them in SharedDlls and sets their attributes. Each file goes through placing,
 * registering, sharing and attributes in that order, and a false from a helper ends the whole
 * action, while a skipped step lets it go on. Undo entries are logged before the change they stand
 * for, and the flags decide which are logged: permanent files get none, and shared files leave
 * creation and registration to the share entry. The table also receives the two undo kinds that
 * unregister files.
 */
#include "setup/native/actions/install_files_actions.h"

#include <optional>

#include "setup/debug_log/debug_log.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/file_registration.h"
#include "setup/native/actions/native_description.h"
#include "setup/native/actions/native_header_files.h"
#include "setup/native/actions/place_native_file.h"
#include "setup/native/native_inverses.h"
#include "setup/native/native_undo.h"
#include "setup/system/registry_readers.h"
#include "setup/system/registry_writers.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kSharedDllsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
constexpr platform::RootKey kMachine = platform::RootKey::kLocalMachine;

struct InstallFilesFields {
  std::string header;
  std::string folder;
  uint32_t attributes = platform::kFileAttributeNormal;
  bool stop_on_failure = false;
  bool self_register = false;
  bool shared = false;
  bool permanent = false;
  bool only_when_absent = false;
};

// The positions follow DescribeInstallFiles: the header comes first, then the folder, then the
// flags. A flag added in one place must be added in the other at the same position.
InstallFilesFields ReadInstallFilesFields(const ActionFields& fields) {
  InstallFilesFields read;
  read.header = Field(fields, 0);
  read.folder = Field(fields, 1);
  if (TextToBool(Field(fields, 2))) read.attributes |= platform::kFileAttributeReadOnly;
  if (TextToBool(Field(fields, 3))) read.attributes |= platform::kFileAttributeHidden;
  if (TextToBool(Field(fields, 4))) read.attributes |= platform::kFileAttributeSystem;
  read.stop_on_failure = TextToBool(Field(fields, 5));
  read.self_register = TextToBool(Field(fields, 6));
  read.shared = TextToBool(Field(fields, 7));
  read.permanent = TextToBool(Field(fields, 8));
  read.only_when_absent = TextToBool(Field(fields, 9));
  return read;
}

// Logs an undo entry before the change it stands for; false when the change must not be made,
// `stop` when the run must stop.
bool LogBefore(TNativeThread& thread, const std::string& action, const std::string& target,
               bool& stop) {
  const StepEnd end = LogUndoStep(thread, target, [&] { return thread.LogUndo(action, target); });
  stop = end == StepEnd::kStop;
  return end == StepEnd::kDone;
}

// Registers the placed file; false when the run must stop.
bool SelfRegister(TNativeThread& thread, const InstallFilesFields& fields, const PlacedFile& placed,
                  const std::string& target) {
  if (!thread.AddProgress("regsvr32 " + target, 0)) return false;
  // The target still holds the old bytes until the restart, so registering it now would run the
  // old library. The work is put off to the next logon instead.
  if (placed.at_restart) {
    RegisterNativeFileAtLogon(thread, placed.written, target);
    return true;
  }
  // A shared file may have other users, so its registration gets no entry of its own. The share
  // entry covers it, and its undo hands the unregistration to UnshareNativeFile.
  const bool logged = !fields.permanent && !fields.shared;
  if (logged) {
    bool stop = false;
    if (!LogBefore(thread, "Register File", target, stop)) return !stop;
  }
  const StepEnd end = RegisterNativeFile(thread, target, true);
  return EndLoggedStep(thread, end, logged, "          < regsvr32 " + target + " >");
}

// Counts the file in SharedDlls; false when the run must stop.
bool Share(TNativeThread& thread, const InstallFilesFields& fields, const std::string& target,
           bool existed) {
  RunContext& ctx = thread.ctx();
  const std::string value_path =
      "HKEY_LOCAL_MACHINE\\" + std::string(kSharedDllsKey) + "\\" + target;
  uint32_t error = 0;
  uint32_t count = 0;
  // A readable count goes up by one, say from 5 to 6. Without one, a file that was already there
  // gets 2, one for its uncounted owner and one for this product, so that undoing this install
  // leaves 1. A new file gets 1.
  if (RegValueExists(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kMachine, kSharedDllsKey,
                     target) &&
      RegReadDWord(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kMachine, kSharedDllsKey,
                   target, error, count)) {
    ++count;
  } else {
    count = existed ? 2 : 1;
  }
  // A permanent file is counted as well, but without an entry, so the uninstall leaves its count
  // alone.
  if (!fields.permanent) {
    bool stop = false;
    const std::string kind = fields.self_register ? "Share Self Registering File" : "Share File";
    if (!LogBefore(thread, kind, target, stop)) return !stop;
  }
  // The count is worked out before the retries, so a second attempt writes the same number and
  // cannot count the file twice.
  const StepEnd end = RetryCodedStep(thread, value_path, [&](uint32_t& code) {
    return RegWriteDWord(*ctx.seams.registry, ctx.Views.RegistryViewFlag, kMachine, kSharedDllsKey,
                         target, code, count);
  });
  if (end == StepEnd::kStop) return false;
  if (end == StepEnd::kSkipped) {
    // The count was not written, so the entry must go, or the uninstall would take away a count
    // that was never added. For a permanent file nothing was logged here, and the last entry would
    // belong to another change.
    if (!fields.permanent) thread.DropLastLogEntry();
    return true;
  }
  ctx.Log.Write("          < share " + target + " >");
  return thread.AddProgress(value_path, 0);
}

bool InstallFiles(TNativeThread& thread, const ActionFields& action_fields) {
  RunContext& ctx = thread.ctx();
  const InstallFilesFields fields = ReadInstallFilesFields(action_fields);
  const FileActionScope scope(thread);
  platform::FileSystem& files = *ctx.seams.file_system;
  for (const NativeHeaderFile& file : NativeHeaderFiles(ctx, fields.header)) {
    // Only the name of the relative path is kept; the subfolder comes from the header's second
    // item. For "sub\b.exe" with "bin\" and the folder "C:\Program Files\Prod" this gives
    // "C:\Program Files\Prod\bin\b.exe".
    const std::string target = AddBackslash(AddBackslash(fields.folder) + file.Second) +
                               ExtractFileName(file.RelativePath);
    if (!thread.AddProgress(target, 0)) return false;
    // Must be read before the file is placed, since afterwards the target is there either way and
    // Share would start a new file at 2.
    const bool existed = files.Attributes(target).has_value();
    if (fields.only_when_absent && existed) continue;
    PlaceFileOptions options;
    // The creation of a shared file is not logged, because its removal depends on the count. A
    // replacement is logged even then, so that the former content can come back.
    options.log_create = !fields.permanent && !fields.shared;
    options.log_replace = !fields.permanent;
    options.plain_fallback = true;
    options.plain_progress = true;
    const PlacedFile placed = PlaceNativeFile(thread, file.Source, target, options);
    if (placed.end == PlaceEnd::kStop) return false;
    // Without the stop flag a failed file falls through to the check for placed files below and
    // the loop takes the next one.
    if (placed.end == PlaceEnd::kFailed && fields.stop_on_failure) return false;
    // A shared file kept by the overwrite rule is used by this product all the same: it is
    // counted, or the first uninstall of another user would delete it.
    if (placed.end == PlaceEnd::kKept && fields.shared && !Share(thread, fields, target, existed)) {
      return false;
    }
    if (placed.end != PlaceEnd::kPlaced) continue;
    if (fields.self_register && !SelfRegister(thread, fields, placed, target)) return false;
    if (fields.shared && !Share(thread, fields, target, existed)) return false;
    // With no attribute flag the file keeps what placing gave it. Otherwise the attributes go to
    // the file that holds the new bytes, which is not the target while a replacement waits for the
    // restart.
    if (fields.attributes != platform::kFileAttributeNormal) {
      const StepEnd end = RetryStep(thread, [&](std::string& error_text) {
        if (files.SetAttributes(placed.written, fields.attributes)) return true;
        error_text = "The attributes of " + placed.written + " cannot be set";
        return false;
      });
      if (end == StepEnd::kStop) return false;
      if (end == StepEnd::kDone) ctx.Log.Write("          < attributes " + target + " >");
    }
    ctx.Log.Write("        < " + target + " >");
  }
  return true;
}

std::string DescribeInstallFiles(RunContext& ctx, int number) {
  std::vector<std::string> fields = {PathParam(ctx, number, 3)};
  // Parameter 8 is left out, so from 9 on a field's position no longer runs parallel to its
  // parameter number: 9 becomes the self-register flag in field 6.
  for (int index : {4, 5, 6, 7, 9, 10, 11, 12}) {
    fields.push_back(StatementParam(ctx.Script, number, index));
  }
  return PrefixedDescription(ctx.Native, fields);
}

// Returns false only for a stop; a skipped unregistration lets the remaining undo entries run.
bool Unregister(TNativeThread& thread, const std::string& path) {
  const StepEnd end = RegisterNativeFile(thread, path, false);
  if (end == StepEnd::kStop) return false;
  if (end == StepEnd::kDone) thread.ctx().Log.Write("        < " + path + " >");
  return true;
}

}  // namespace

void AddInstallFilesActions(NativeActionTable& table) {
  table.actions["Install Files"] = {DescribeInstallFiles, FramedAction(InstallFiles), nullptr};
  table.inverses["Unregister File"] = {true,
                                       [](TNativeThread&, const NativeUndoData& data) {
                                         return "unregsvr32 " +
                                                (data.empty() ? std::string() : data.front());
                                       },
                                       [](TNativeThread& thread, const NativeUndoData& data) {
                                         // An entry without a path has nothing to undo and counts
                                         // as done.
                                         return data.empty() || Unregister(thread, data.front());
                                       }};
  table.inverses["Unshare Self Registering File"] = {
      true,
      [](TNativeThread&, const NativeUndoData& data) {
        return "HKEY_LOCAL_MACHINE\\" + std::string(kSharedDllsKey) + "\\" +
               (data.empty() ? std::string() : data.front());
      },
      [](TNativeThread& thread, const NativeUndoData& data) {
        if (data.empty()) return true;
        const std::string& path = data.front();
        return UnshareNativeFile(thread, path, [&thread, &path] {
          // Only a text: the entry's weight was counted before its work.
          thread.AddProgress("unregsvr32 " + path, 0);
          return Unregister(thread, path);
        });
      }};
}

}  // namespace qex
