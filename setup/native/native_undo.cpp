/*
 * Undoes native changes by replaying recorded entries from the newest to the oldest. Uninstall
 * reads the entries from the change logs on disk, while a rollback copies the ones held in the run
 * context. For every entry the replay splits the data into items, looks up the inverse by element
 * name in the thread's table and runs it with redirection off and the package's registry view on.
 * Failed steps are put to the thread's error handling, which decides on retry, skip or stop. A
 * rollback that was not stopped then cuts its own entries out of the logs.
 */
#include "setup/native/native_undo.h"

#include <limits>
#include <optional>

#include "setup/actions/workers/progress_delegate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/native/native_log_files.h"
#include "setup/native/native_log_writer.h"
#include "setup/native/native_settings.h"
#include "setup/system/registry_view.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/comma_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

int64_t TotalWeight(const std::vector<NativeLogEntry>& entries) {
  int64_t total = 0;
  for (const NativeLogEntry& entry : entries) {
    // The room left is compared before adding, because signed overflow is undefined. With 10 left
    // below the maximum and a weight of 512, the total becomes the maximum instead of wrapping
    // round.
    total = entry.Weight > std::numeric_limits<int64_t>::max() - total
                ? std::numeric_limits<int64_t>::max()
                : total + entry.Weight;
  }
  return total;
}

// The logs at each base this run wrote to lose the entries the rollback undid. The run's record
// of them is read and emptied through the worker's control: a worker the run gave up on leaves
// both the logs and the record as they are.
void ForgetRunEntries(TNativeThread& thread) {
  RunContext& ctx = thread.ctx();
  std::vector<NativeLogSegment> segments;
  if (!thread.control().WriteToRun([&](RunContext& run) { segments = run.Native.RunSegments; })) {
    return;
  }
  // The newest segment is cut first. With segments starting at 3 and 7 in one log, the log shrinks
  // to 7 entries and then to 3.
  for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
    NativeLogRead read = ReadNativeLogs(ctx, segment->Base);
    // A log shorter than the segment's start must be skipped, since the resize below would
    // otherwise pad it with blank entries.
    if (!read.ok || read.entries.size() < segment->Start) continue;
    // Logs this run began at the default base go again, with their folder when it is empty.
    if (segment->Start == 0 && segment->Base != GetVariable(ctx.VariableStore, "NATIVE_LOGGING")) {
      if (DeleteNativeLogFiles(ctx, segment->Base)) {
        ctx.seams.file_system->RemoveFolder(RemoveBackslash(NativeBackupFolder(ctx)));
        ctx.seams.file_system->RemoveFolder(RemoveBackslash(ExtractFilePath(segment->Base)));
      }
      continue;
    }
    // Start is the number of entries that stood before this segment, so 10 entries with a start of
    // 7 keep the first 7.
    read.entries.resize(segment->Start);
    if (!WriteNativeLogFiles(ctx, segment->Base, read.entries)) {
      ctx.Log.Write("Native change logs " + segment->Base +
                    ": the entries undone by the rollback cannot be taken out");
    }
  }
  // Both lists are cleared together, since a segment's start only makes sense beside the entries
  // it belongs to. A later rollback then finds nothing to undo twice.
  thread.control().WriteToRun([](RunContext& run) {
    run.Native.RunEntries.clear();
    run.Native.RunSegments.clear();
  });
}

// Redirection off and the package's registry view around the undo of one entry.
class EntryScope {
 public:
  explicit EntryScope(RunContext& ctx) : ctx_(ctx) {
    DisableWow64Redirection(ctx_, true);
    UsePackageRegistryView(ctx_);
  }
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;
  // Leaves in the reverse order of the constructor, also when the inverse throws.
  ~EntryScope() {
    UseDefaultRegistryView(ctx_);
    RevertWow64Redirection(ctx_, true);
  }

 private:
  RunContext& ctx_;
};

// Undoes one entry; false when the replay must stop.
bool UndoEntry(TNativeThread& thread, const NativeLogEntry& entry, bool uninstall) {
  const NativeUndoData data = SplitNativeLogData(entry.Element, entry.Data);
  const auto found = thread.table().inverses.find(entry.Element);
  if (found == thread.table().inverses.end() || !found->second.undo) {
    bool retry = false;
    // The retry answer is not used here, as there is no step to repeat: the entry is either
    // skipped or ends the replay.
    const bool stop =
        thread.HandleError(entry.Element + " is not available in this build", retry, true);
    if (stop) return false;
    // A skipped entry still counts its weight, so the progress can reach the total. A refusal from
    // AddProgress ends an uninstall only; a rollback goes on.
    return thread.AddProgress(entry.Element, entry.Weight) || !uninstall;
  }
  const NativeInverse& inverse = found->second;
  const std::string subject = inverse.subject ? inverse.subject(thread, data) : entry.Element;
  // The weight is added once, either here or after the undo, depending on progress_first.
  if (inverse.progress_first && !thread.AddProgress(subject, entry.Weight) && uninstall) {
    return false;
  }
  // A false from the inverse ends the replay in both modes, unlike a refused progress step.
  if (!inverse.undo(thread, data)) return false;
  if (!inverse.progress_first && !thread.AddProgress(subject, entry.Weight) && uninstall) {
    return false;
  }
  return true;
}

}  // namespace

StepEnd RetryStep(TNativeThread& thread, const std::function<bool(std::string& error)>& step) {
  for (;;) {
    std::string error;
    if (step(error)) return StepEnd::kDone;
    bool retry = false;
    // Stop is tested before retry, so it wins if both are set.
    if (thread.HandleError(error, retry, true)) return StepEnd::kStop;
    if (!retry) return StepEnd::kSkipped;
  }
}

StepEnd RetryCodedStep(TNativeThread& thread, const std::string& subject,
                       const std::function<bool(uint32_t& code)>& step) {
  for (;;) {
    uint32_t code = 0;
    if (step(code)) return StepEnd::kDone;
    const std::string text =
        thread.ctx().seams.system_info->SystemErrorMessage(code) + "\r\n\r\n" + subject;
    bool retry = false;
    // The flag tells HandleError whether there is a system error code to ask about.
    if (thread.HandleError(text, retry, code != 0)) return StepEnd::kStop;
    if (!retry) return StepEnd::kSkipped;
  }
}

NativeUndoData SplitNativeLogData(std::string_view inverse, const std::string& data) {
  NativeUndoData items = FromCommaText(data);
  // Other kinds are read just once, so an item that happens to look like comma text is left alone.
  if (!IsCommaTextInverse(inverse)) return items;
  // A target recorded as comma text is one item; a plain item reads as itself.
  for (int depth = 0; items.size() == 1 && depth < 16; ++depth) {
    NativeUndoData inner = FromCommaText(items.front());
    // Reading again stops once it changes nothing, or when the items number other than one. A
    // quoted "a,b" is first one item, then the two items a and b. The depth limit bounds the loop
    // in any case.
    if (inner == items) break;
    items = std::move(inner);
  }
  return items;
}

NativeRunEnd UndoNativeChanges(TNativeThread& thread, bool uninstall) {
  RunContext& ctx = thread.ctx();
  std::vector<NativeLogEntry> entries;
  if (uninstall) {
    NativeLogRead read = ReadNativeLogs(ctx, GetNativeLogBase(ctx));
    if (!read.ok) {
      // Returns before the progress variable or the thread's total has been touched, so nothing
      // needs putting back.
      return NativeRunEnd{0, "The native change logs are damaged (" + read.problem + ")"};
    }
    entries = std::move(read.entries);
  } else {
    // The entries are copied, so the replay walks its own list and does not hold the run's control
    // while it undoes them.
    thread.control().WriteToRun([&](RunContext& run) { entries = run.Native.RunEntries; });
  }
  // What the replay changes is put back however it ends.
  struct Restore {
    TNativeThread& thread;
    std::string platform;
    int64_t total;
    ~Restore() {
      thread.SetPackagePlatform(platform);
      thread.ProgressTotal = total;
    }
  } restore{thread, ctx.Views.PackagePlatform, thread.ProgressTotal};
  std::string progress;
  // Reading the old progress and setting it to 0 happen in one call, so no other write through the
  // control comes between them.
  thread.control().WriteToRun([&](RunContext& run) {
    progress = ReadLocked(run.VariableStore, "NATIVE_PROGRESS");
    WriteLocked(run.VariableStore, "NATIVE_PROGRESS", "0");
  });
  thread.ProgressTotal = TotalWeight(entries);

  bool stopped = false;
  for (auto entry = entries.rbegin(); entry != entries.rend() && !stopped; ++entry) {
    ctx.Log.Write("        <" + entry->Element + ">");
    // The entry's bitness is set before the scope opens, because the scope switches to the
    // package's registry view.
    thread.SetPackagePlatform(entry->Bitness);
    {
      EntryScope scope(ctx);
      ctx.Log.Write("        < " + entry->Data + " >");
      stopped = !UndoEntry(thread, *entry, uninstall);
      ctx.Log.Write("        </" + entry->Element + ">");
    }
  }

  thread.control().WriteToRun(
      [&](RunContext& run) { WriteLocked(run.VariableStore, "NATIVE_PROGRESS", progress); });
  // A stopped rollback keeps its entries in the logs and in the run's record, since some of them
  // are not undone yet.
  if (!uninstall && !stopped) ForgetRunEntries(thread);
  return NativeRunEnd{stopped ? 0 : 1, ""};
}

}  // namespace qex
