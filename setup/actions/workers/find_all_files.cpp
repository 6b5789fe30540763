/*
 * Walks a folder tree depth-first and collects full paths in one vector that the whole recursion
 * shares. Each call of Search makes two passes: the subfolders first, then the files that match
 * the mask. The plain listing passes no control and runs silently; the worker passes its control
 * and a counter, so that the same walk also reports progress and can stop. Both callers drop the
 * search's bool and return whatever the vector holds.
 */
#include "setup/actions/workers/find_all_files.h"

#include "setup/actions/workers/progress_delegate.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

bool IsDots(const std::string& name) { return name == "." || name == ".."; }

// One search; without a worker's control it neither reports nor stops early.
class FileSearch {
 public:
  // The heartbeat is touched only when there is a control: both may be null together, but a
  // control needs a counter.
  FileSearch(platform::FileSystem& file_system, WorkerControl* control, int* heartbeat)
      : file_system_(file_system), control_(control), heartbeat_(heartbeat) {}

  // False when a cancel request stopped the search.
  bool Search(const std::string& pattern, bool recurse, bool include_folders,
              std::vector<std::string>& found) {
    if (control_ != nullptr) {
      *heartbeat_ = (*heartbeat_ + 1) % 101;
      control_->ReportProgress(kProgressKeepText, *heartbeat_, 100, 0);
    }
    const std::string folder = ExtractFilePath(pattern);
    const std::string mask = ExtractFileName(pattern);
    // Listed by *.* because a mask such as *.txt would hide the subfolders whose names do not
    // match it.
    for (const platform::FoundEntry& entry : file_system_.Find(folder + "*.*")) {
      if (IsDots(entry.name) || (entry.attributes & platform::kFileAttributeDirectory) == 0) {
        continue;
      }
      // A junction or symbolic link is listed as a folder but never entered: what it points to
      // lies elsewhere, and a deletion of the listing must not reach it.
      const bool link = (entry.attributes & platform::kFileAttributeReparsePoint) != 0;
      if (recurse && !link &&
          !Search(folder + entry.name + "\\" + mask, true, include_folders, found)) {
        return false;
      }
      if (Stopped()) return false;
      if (include_folders) found.push_back(folder + entry.name);
    }
    for (const platform::FoundEntry& entry : file_system_.Find(pattern)) {
      if (IsDots(entry.name) || (entry.attributes & platform::kFileAttributeDirectory) != 0) {
        continue;
      }
      // The -1 leaves the bar where the folder's heartbeat put it; only the text changes.
      if (control_ != nullptr) control_->ReportProgress(folder + entry.name, -1, 0, 0);
      found.push_back(folder + entry.name);
      // Checked after the file is added, so a cancel never drops a file that was already reported.
      if (Stopped()) return false;
    }
    return true;
  }

 private:
  bool Stopped() const { return control_ != nullptr && control_->Terminated(); }

  platform::FileSystem& file_system_;
  WorkerControl* control_;
  int* heartbeat_;
};

}  // namespace

std::vector<std::string> ListFilesAndFolders(platform::FileSystem& file_system,
                                             const FindAllFilesParams& params) {
  std::vector<std::string> found;
  FileSearch(file_system, nullptr, nullptr)
      .Search(params.Pattern, params.Recurse, params.IncludeFolders, found);
  return found;
}

std::vector<std::string> FindAllFiles(platform::FileSystem& file_system, WorkerControl& control,
                                      const FindAllFilesParams& params, int& heartbeat) {
  std::vector<std::string> found;
  FileSearch(file_system, &control, &heartbeat)
      .Search(params.Pattern, params.Recurse, params.IncludeFolders, found);
  return found;
}

WorkerJob FindAllFilesThreadJob(platform::FileSystem& fs, FindAllFilesParams params) {
  WorkerJob job;
  job.kind = WorkerKind::kFindAllFilesThread;
  job.redirection_off = true;
  // The job keeps only this pointer, so the file system must outlive it.
  platform::FileSystem* file_system = &fs;
  job.body = [file_system, params = std::move(params)](WorkerControl& control) -> std::any {
    int heartbeat = 0;
    return FindAllFiles(*file_system, control, params, heartbeat);
  };
  return job;
}

}  // namespace qex
