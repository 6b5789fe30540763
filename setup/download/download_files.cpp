/*
 * Names the files kept while a download runs, checks target paths and turns a complete partial
 * file into the target. The partial and validator names both derive from the target, so they can
 * be found again from it alone. CommitDownload compares sizes before it renames, so a mismatch
 * leaves the old target untouched.
 */
#include "setup/download/download_files.h"

#include "setup/debug_log/debug_log.h"

namespace qex {

std::string PartialFileName(std::string_view target) { return std::string(target) + ".part"; }

std::string ValidatorFileName(std::string_view target) {
  return std::string(target) + ".part-validator";
}

bool TargetStaysInFolder(std::string_view target) {
  if (target.empty()) return false;
  size_t start = 0;
  // The <= admits a last empty part after a trailing separator: for "a/" start reaches 2, the
  // size, where substr is still valid.
  while (start <= target.size()) {
    const size_t end = target.find_first_of("\\/", start);
    const std::string_view part =
        target.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // An empty part, as in "a//b", holds no dot and passes.
    const bool dots_only =
        part.find_first_not_of(". ") == std::string_view::npos && part.find('.') != part.npos;
    if (dots_only && part != ".") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

bool CommitDownload(platform::FileSystem& files, DebugLog& log, const std::string& partial,
                    const std::string& target, uint64_t expected) {
  const std::optional<uint64_t> size = files.FileSize(partial);
  if (!size) {
    log.Write("Web download: the downloaded file " + partial + " cannot be read");
    return false;
  }
  if (expected != 0 && *size != expected) {
    log.Write("Web download: " + target + " is incomplete: " + std::to_string(*size) + " of " +
              std::to_string(expected) + " bytes");
    return false;
  }
  if (!files.MoveFileReplacing(partial, target)) {
    log.Write("Web download: unable to rename " + partial + " to " + target);
    return false;
  }
  // Removed only after the rename, so a failed commit keeps the validator beside its partial file.
  files.RemoveFile(ValidatorFileName(target));
  return true;
}

}  // namespace qex
