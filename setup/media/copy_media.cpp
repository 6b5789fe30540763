#include "setup/media/copy_media.h"

#include <algorithm>
#include <vector>

#include "setup/actions/workers/progress_delegate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/media/transfer_folder_files.h"
#include "setup/system/file_checks.h"
#include "setup/system/file_searches.h"
#include "setup/system/file_utilities.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// One file to copy: its path and the folder below the target it goes to.
struct CopyEntry {
  std::string path;
  std::string target_folder;
};

void AddEntries(RunContext& ctx, const std::string& below, const std::string& target_folder,
                std::vector<CopyEntry>& entries) {
  for (const std::string& file : ListFiles(ctx, below + "*", true)) {
    const std::string relative_folder = ExtractFilePath(file.substr(below.size()));
    entries.push_back({file, target_folder + relative_folder});
  }
}

}  // namespace

WorkerJob CopyMediaJob(RunContext& ctx, CopyMediaParams params) {
  WorkerJob job;
  job.kind = WorkerKind::kCopyMedia;
  job.handle_cancel = false;
  const std::string percent_complete = ctx.Messages.Text(Msg::kPercentComplete);
  job.body = [&ctx, percent_complete, params = std::move(params)](WorkerControl& control) {
    platform::FileSystem& fs = *ctx.seams.file_system;
    control.ReportProgress(kProgressKeepText, 0, 100, 0);
    std::string source = AddBackslash(params.SourceFolder);
    if (!DirectoryExistsAnsi(*ctx.seams.file_system, source + "offline") &&
        !DirectoryExistsAnsi(*ctx.seams.file_system, source + "mergemod")) {
      source = ExtractFilePath(RemoveBackslash(source));
    }
    const std::string target = AddBackslash(params.TargetFolder);
    std::vector<CopyEntry> entries;
    AddEntries(ctx, source + "offline\\", target + "offline\\", entries);
    AddEntries(ctx, source + "mergemod\\", target, entries);
    const int64_t count = static_cast<int64_t>(entries.size());
    for (int64_t i = 0; i < count; ++i) {
      const CopyEntry& entry = entries[static_cast<size_t>(i)];
      const int64_t percent = std::min<int64_t>(i * 100 / count + 1, 100);
      const std::string name = ExtractFileName(entry.path);
      control.ReportProgress(name + ", " + Int64ToText(percent) + percent_complete, percent, 100,
                             0);
      if (control.Terminated()) return std::any(false);
      ForceDirectoriesAnsi(ctx, entry.target_folder);
      const std::string placed = entry.target_folder + name;
      if (!fs.Attributes(placed)) {
        if (!fs.CopyFileReplacing(entry.path, placed)) {
          ctx.Log.Write("Media: " + entry.path + " cannot be copied to " + placed);
        }
        if (params.Compress) SetNtfsCompression(ctx, placed, true);
      }
      if (!fs.Attributes(placed)) return std::any(false);
    }
    if (!params.CopyWebLock.empty()) {
      CacheInstallerFile(ctx, GetLongPath(ctx, params.SetupPackage),
                         AddBackslash(params.CopyWebLock) + ExtractFileName(params.SetupPackage),
                         params.Compress);
    }
    return std::any(true);
  };
  return job;
}

}  // namespace qex
