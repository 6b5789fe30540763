/*
 * Puts one file at its target and tells the caller how that ended. PlaceNativeFile passes through
 * a chain of steps that can each end the work early; ClearTarget picks the path to write, and
 * Transfer then copies or moves the bytes there. Undo entries are logged before the change they
 * cover, so a stop halfway still leaves something to roll back. CompareFileVersions supplies the
 * facts for the overwrite decision, with FileDateText for its dates.
 */
#include "setup/native/actions/place_native_file.h"

#include <array>
#include <optional>

#include "setup/debug_log/debug_log.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/nested_action.h"
#include "setup/native/locked_files.h"
#include "setup/native/native_undo.h"
#include "setup/system/system_information.h"
#include "setup/text/comma_text.h"
#include "setup/text/date_time_text.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// The four version numbers; nullopt when the file has none (all four 0 counts as none).
std::optional<std::array<int, 4>> VersionNumbers(platform::SystemInfo& info,
                                                 const std::string& file) {
  sys_info::FileVersionNumbers version;
  if (!sys_info::GetFileVersionNumbers(info, file, version)) return std::nullopt;
  const std::array<int, 4> numbers = {version.major, version.minor, version.release, version.build};
  // Returning nullopt here sends CompareFileVersions to the file dates instead of comparing with
  // 0.0.0.0.
  if (numbers == std::array<int, 4>{}) return std::nullopt;
  return numbers;
}

std::string VersionText(const MessageTable& messages,
                        const std::optional<std::array<int, 4>>& numbers) {
  if (!numbers) return messages.Text(Msg::kNoVersionInformation);
  return std::to_string((*numbers)[0]) + "." + std::to_string((*numbers)[1]) + "." +
         std::to_string((*numbers)[2]) + "." + std::to_string((*numbers)[3]);
}

void SetRebootNeeded(TNativeThread& thread) {
  // The flag belongs to the run, so it is set through the thread's control rather than directly on
  // the context.
  thread.control().WriteToRun([](RunContext& run) { run.Native.RebootNeeded = true; });
}

// Where the bytes go: the target, or a move file that replaces it at the next restart when it
// stays in use. nullopt when no move file can be made (the step is then reported).
struct Destination {
  std::string path;
  bool at_restart = false;
};

// Makes room for the new file and decides where it is written. It is called again on a retry, so a
// failed attempt must leave no placeholder behind.
std::optional<Destination> ClearTarget(TNativeThread& thread, const std::string& target) {
  RunContext& ctx = thread.ctx();
  bool renamed = false;
  // A false result means that the target's path is free, whether the old file was deleted or
  // renamed; the difference is not needed here.
  if (!DeleteOrRenameLockedFile(ctx.seams, ctx.Log, target, true, renamed))
    return Destination{target, false};
  const std::string move_file = CreateMoveFile(ctx);
  // The replacement at restart is registered before any bytes are copied, so a refusal is known
  // while there is still nothing to clean up but the placeholder.
  if (move_file.empty() || !MoveFileOnRestart(ctx.seams, move_file, target)) {
    if (!move_file.empty()) ctx.seams.file_system->RemoveFile(move_file);
    return std::nullopt;
  }
  // The placeholder only reserved the name: the copy makes the file anew.
  ctx.seams.file_system->RemoveFile(move_file);
  SetRebootNeeded(thread);
  ctx.Log.Write("          < " + target + " in use: replaced at restart by " + move_file + " >");
  return Destination{move_file, true};
}

// One attempt at the transfer: the call with progress on Windows NT, then (or on Windows 9x
// only) the plain call. 0 or the system's error code.
uint32_t Transfer(TNativeThread& thread, const std::string& source, const std::string& target,
                  const PlaceFileOptions& options, bool& cancelled) {
  RunContext& ctx = thread.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  const bool nt = ctx.seams.system_info->IsWindowsNT();
  uint32_t error = 0;
  if (nt) {
    // Saved so that the bytes counted by a failed call can be taken back before the plain call or
    // a retry counts them again.
    thread.SaveProgress();
    thread.ResetCopyProgress();
    if (!thread.AddProgress(target, 0)) {
      // The 0 returned with `cancelled` is no success: the caller has to look at `cancelled`
      // before it trusts the code.
      cancelled = true;
      return 0;
    }
    const platform::TransferProgress progress = [&thread](uint64_t transferred, uint64_t) {
      return thread.CopyProgress(static_cast<int64_t>(transferred));
    };
    const platform::FileTransfer done = options.move
                                            ? files.MoveWithProgress(source, target, progress)
                                            : files.CopyWithProgress(source, target, progress);
    if (done.available && done.error == 0) return 0;
    thread.RestoreProgress();
    // ERROR_PROC_NOT_FOUND: the system lacks the function.
    error = done.available ? done.error : 127;
    // Without `plain_fallback` the attempt ends here on Windows NT, also with 127 when the
    // function is missing.
    if (!options.plain_fallback) return error;
  }
  // The plain call reports no progress of its own, so the whole size is added in one step
  // beforehand; an unknown size adds 0.
  if (!nt || thread.Delayed || options.plain_progress) {
    const std::optional<uint64_t> size = files.FileSize(source);
    if (!thread.AddProgress(target, size ? static_cast<int64_t>(*size) : 0)) {
      cancelled = true;
      return 0;
    }
  }
  // This code replaces the error of the call with progress, so a question after a fallback shows
  // why the plain call failed.
  const uint32_t plain =
      options.move ? files.MoveFilePlain(source, target) : files.CopyFilePlain(source, target);
  return plain;
}

}  // namespace

// The result starts as kFailed, and each early return sets its own end. `written` stays empty
// until a destination is known, so a kept file reports no path.
PlacedFile PlaceNativeFile(TNativeThread& thread, const std::string& source,
                           const std::string& target, const PlaceFileOptions& options) {
  RunContext& ctx = thread.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  PlacedFile placed;

  bool overwrite = true;
  if (thread.HandleOverwrite(
          source, target, [&] { return CompareFileVersions(ctx, source, target); }, overwrite)) {
    placed.end = PlaceEnd::kStop;
    return placed;
  }
  if (!overwrite) {
    placed.end = PlaceEnd::kKept;
    return placed;
  }

  // Has to come before ClearTarget, which deletes or renames the very file that the undo must
  // keep.
  if (options.log_replace && files.Attributes(target)) {
    const StepEnd logged =
        LogUndoStep(thread, target, [&] { return thread.LogFileReplace(target); });
    if (logged != StepEnd::kDone) {
      placed.end = logged == StepEnd::kStop ? PlaceEnd::kStop : PlaceEnd::kFailed;
      return placed;
    }
  }

  std::optional<Destination> destination;
  const StepEnd cleared = RetryCodedStep(thread, target, [&](uint32_t& code) {
    destination = ClearTarget(thread, target);
    // ERROR_SHARING_VIOLATION: the file is in use and cannot be set aside.
    code = destination ? 0 : 32;
    return destination.has_value();
  });
  if (cleared != StepEnd::kDone) {
    placed.end = cleared == StepEnd::kStop ? PlaceEnd::kStop : PlaceEnd::kFailed;
    return placed;
  }
  // Reading `destination` relies on kDone being reported only after ClearTarget has given a path.
  placed.at_restart = destination->at_restart;
  placed.written = destination->path;

  // The folder is taken from the target even when the bytes go to a move file, because the
  // replacement at restart needs it. For C:\App\Bin\new.dll the attributes are asked of
  // C:\App\Bin, without the trailing backslash; a bare file name has no folder to make.
  const std::string folder = ExtractFilePath(target);
  if (!folder.empty() && !files.Attributes(RemoveBackslash(folder)) &&
      !CreateFolderNested(thread, folder)) {
    placed.end = PlaceEnd::kStop;
    return placed;
  }

  bool logged_new = false;
  if (options.log_create) {
    // The entry names the target, not the move file, since the target is where the new file ends
    // up.
    const StepEnd logged = LogUndoStep(thread, target, [&] {
      return options.move ? thread.LogUndo("Move File", ToCommaText({source, target}))
                          : thread.LogUndo("Create File", target);
    });
    if (logged != StepEnd::kDone) {
      placed.end = logged == StepEnd::kStop ? PlaceEnd::kStop : PlaceEnd::kFailed;
      return placed;
    }
    logged_new = true;
  }

  const std::string subject =
      options.subject_with_source ? source + "\r->\r" + destination->path : destination->path;
  bool cancelled = false;
  const StepEnd copied = RetryCodedStep(thread, subject, [&](uint32_t& code) {
    code = Transfer(thread, source, destination->path, options, cancelled);
    // A cancel also returns true, which leaves the retry step without an error question; it is
    // told apart from success below.
    if (code == 0 || cancelled) return true;
    // A file that is there after all counts as written (a moved one: gone from its source).
    return files.Attributes(destination->path).has_value() &&
           (!options.move || !files.Attributes(source));
  });
  // The undo entry is left in the log here, so a rollback still covers whatever the transfer has
  // written.
  if (cancelled || copied == StepEnd::kStop) {
    placed.end = PlaceEnd::kStop;
    return placed;
  }
  if (copied == StepEnd::kSkipped) {
    // Nothing has been logged since the entry of the new file, so the last entry is that one. An
    // entry made by LogFileReplace stays.
    if (logged_new) thread.DropLastLogEntry();
    placed.end = PlaceEnd::kFailed;
    return placed;
  }
  placed.end = PlaceEnd::kPlaced;
  return placed;
}

NativeFileFacts CompareFileVersions(RunContext& ctx, const std::string& new_file,
                                    const std::string& old_file) {
  NativeFileFacts facts;
  const std::optional<std::array<int, 4>> new_version =
      VersionNumbers(*ctx.seams.system_info, new_file);
  const std::optional<std::array<int, 4>> old_version =
      VersionNumbers(*ctx.seams.system_info, old_file);
  facts.NewVersion = VersionText(ctx.Messages, new_version);
  facts.OldVersion = VersionText(ctx.Messages, old_version);
  facts.NewDate = FileDateText(ctx, new_file);
  facts.OldDate = FileDateText(ctx, old_file);
  if (new_version && old_version) {
    facts.Newer = *new_version > *old_version;
  } else if (old_version) {
    facts.Newer = false;
  } else {
    const std::optional<uint64_t> new_time = ctx.seams.file_system->LastWriteTime(new_file);
    const std::optional<uint64_t> old_time = ctx.seams.file_system->LastWriteTime(old_file);
    // A new file without a time is not newer; an old file without one loses to a new file that has
    // one.
    facts.Newer = new_time && (!old_time || *new_time > *old_time);
  }
  return facts;
}

std::string FileDateText(RunContext& ctx, const std::string& file) {
  const std::optional<uint64_t> time = ctx.seams.file_system->LastWriteTime(file);
  if (!time) return ctx.Messages.Text(Msg::kUnknownDate);
  // File times are stored in UTC and have to be made local before they are turned into text.
  const uint64_t local = ctx.seams.clock->UtcToLocalFileTime(*time);
  return DateTimeToText(*ctx.seams.locale, FileTimeToLocalTime(local));
}

}  // namespace qex
