#include "setup/media/copy_media.h"

#include <algorithm>
#include <vector>

#include "platform/locale.h"
#include "setup/actions/workers/progress_delegate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/media/transfer_folder_files.h"
#include "setup/system/file_checks.h"
#include "setup/system/file_searches.h"
#include "setup/system/file_utilities.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// One file to copy: its path and the folder below the target it goes to; an entry found only by
// the wide search carries its wide path and target folder instead.
struct CopyEntry {
  std::string path;
  std::string target_folder;
  std::u16string wide_path;
  std::u16string wide_target_folder;
};

// The files below `below` (with its trailing "\"); when one of them cannot be found under its
// ANSI name (a name outside the ANSI code page), the whole folder is listed again with the wide
// search, keeping the long names.
void AddEntries(const platform::Platform& seams, const std::string& below,
                const std::string& target_folder, std::vector<CopyEntry>& entries) {
  if (AnsiSearchReachesAll(*seams.file_system, below)) {
    for (const std::string& file : ListFiles(*seams.file_system, below + "*", true)) {
      const std::string relative_folder = ExtractFilePath(file.substr(below.size()));
      entries.push_back({file, target_folder + relative_folder, {}, {}});
    }
    return;
  }
  platform::Locale& locale = *seams.locale;
  const std::u16string wide_below = locale.AnsiToUtf16(below);
  const std::u16string wide_target = locale.AnsiToUtf16(target_folder);
  for (const std::u16string& relative : ListFilesWide(*seams.file_system, wide_below)) {
    const size_t cut = relative.find_last_of(u'\\');
    const std::u16string relative_folder =
        cut == std::u16string::npos ? std::u16string() : relative.substr(0, cut + 1);
    entries.push_back({"", "", wide_below + relative, wide_target + relative_folder});
  }
}

// Copies one entry unless its target exists; true when the target exists afterwards.
bool PlaceEntry(const platform::Platform& seams, DebugLog& log, const CopyEntry& entry,
                const std::string& name, bool compress) {
  platform::FileSystem& fs = *seams.file_system;
  if (!entry.wide_path.empty()) {
    const std::u16string placed =
        entry.wide_target_folder + entry.wide_path.substr(entry.wide_path.rfind(u'\\') + 1);
    fs.CreateFolderTreeWide(entry.wide_target_folder);
    if (!fs.AttributesWide(placed) && !fs.CopyFileWide(entry.wide_path, placed)) {
      log.Write("Media: " + name + " cannot be copied to " +
                seams.locale->Utf16ToAnsi(entry.wide_target_folder));
    }
    if (compress) {
      if (auto short_path = fs.ShortPathWide(placed))
        SetNtfsCompression(*seams.file_system, *short_path, true);
    }
    return fs.AttributesWide(placed).has_value();
  }
  ForceDirectoriesAnsi(*seams.file_system, entry.target_folder);
  const std::string placed = entry.target_folder + name;
  if (!fs.Attributes(placed)) {
    if (!fs.CopyFileReplacing(entry.path, placed)) {
      log.Write("Media: " + entry.path + " cannot be copied to " + placed);
    }
    if (compress) SetNtfsCompression(*seams.file_system, placed, true);
  }
  return fs.Attributes(placed).has_value();
}

}  // namespace

WorkerJob CopyMediaJob(RunContext& ctx, CopyMediaParams params) {
  WorkerJob job;
  job.kind = WorkerKind::kCopyMedia;
  job.handle_cancel = false;
  const std::string percent_complete = ctx.Messages.Text(Msg::kPercentComplete);
  job.body = [&ctx, percent_complete, params = std::move(params)](WorkerControl& control) {
    control.ReportProgress(kProgressKeepText, 0, 100, 0);
    // Every write into the run (the data folder, the debug log, the dialog's window, the copy
    // kept for COPYWEBLOCK) goes through the control: once the run gave up on this worker, and
    // may have discarded the media folder, nothing more is written.
    const WriteGate write =
        control.Gate("the copy of the offline media into " + params.TargetFolder);
    std::string source = AddBackslash(params.SourceFolder);
    if (!DirectoryExistsAnsi(*ctx.seams.file_system, source + "offline") &&
        !DirectoryExistsAnsi(*ctx.seams.file_system, source + "mergemod")) {
      source = ExtractFilePath(RemoveBackslash(source));
    }
    const std::string target = AddBackslash(params.TargetFolder);
    std::vector<CopyEntry> entries;
    AddEntries(ctx.seams, source + "offline\\", target + "offline\\", entries);
    AddEntries(ctx.seams, source + "mergemod\\", target, entries);
    const int64_t count = static_cast<int64_t>(entries.size());
    for (int64_t i = 0; i < count; ++i) {
      const CopyEntry& entry = entries[static_cast<size_t>(i)];
      const int64_t percent = std::min<int64_t>(i * 100 / count + 1, 100);
      const std::string name =
          entry.wide_path.empty() ? ExtractFileName(entry.path)
                                  : ExtractFileName(ctx.seams.locale->Utf16ToAnsi(entry.wide_path));
      control.ReportProgress(name + ", " + Int64ToText(percent) + percent_complete, percent, 100,
                             0);
      if (control.Terminated()) return std::any(false);
      bool placed = false;
      const bool made = write([&] {
        placed = PlaceEntry(ctx.seams, ctx.Log, entry, name, params.Compress);
        if (placed) ctx.seams.hidden_windows->PostNullMessage(params.DialogWindow);
      });
      if (!made || !placed) return std::any(false);
    }
    if (!params.CopyWebLock.empty()) {
      const std::string package = GetLongPath(*ctx.seams.file_system, params.SetupPackage);
      write([&] {
        CacheInstallerFile(*ctx.seams.file_system, ctx.Log, package,
                           AddBackslash(params.CopyWebLock) + ExtractFileName(params.SetupPackage),
                           params.Compress);
      });
    }
    return std::any(true);
  };
  return job;
}

}  // namespace qex
