#include "setup/media/extract_media.h"

#include <map>

#include "setup/actions/workers/direct_extract_media.h"
#include "setup/debug_log/debug_log.h"
#include "setup/integration/archive/seven_zip_wrap.h"
#include "setup/media/transfer_folder_files.h"
#include "setup/system/file_utilities.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// Places the files the table lists for this archive; false when one cannot be placed.
bool PlaceListedFiles(RunContext& ctx, const ExtractMediaParams& params,
                      const std::string& archive_base, const std::string& extracted) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  const std::string data = AddBackslash(params.TargetFolder);
  // Lower-cased source -> where it was moved, for a file listed twice.
  std::map<std::string, std::string> moved;
  bool wide = false;
  const std::vector<std::string>& table = params.MediaFiles;
  for (size_t row = 0; row + 2 < table.size(); row += 3) {
    if (!SameTextAscii(table[row], archive_base)) continue;
    const std::string& path = table[row + 1];
    const std::string& media_folder = table[row + 2];
    if (!IsContainedMediaPath(path) || !IsContainedMediaPath(media_folder)) {
      ctx.Log.Write("Media: the listed file " + path + " in " + media_folder +
                    " would lie outside its folder; refused");
      return false;
    }
    const std::string folder = data + AddBackslash(media_folder);
    ForceDirectoriesAnsi(*ctx.seams.file_system, folder);
    const std::string target = folder + ExtractFileName(path);
    const std::string source = extracted + path;
    fs.SetAttributes(target, platform::kFileAttributeNormal);
    fs.RemoveFile(target);
    const auto earlier = moved.find(AsciiLowerCase(source));
    if (earlier != moved.end()) fs.CopyFileReplacing(earlier->second, source);
    // Once an ANSI move failed (a name outside the ANSI code page), the moves go through the
    // wide functions, the names read in the script's code page.
    if (!wide && fs.MoveFilePlain(source, target) != 0) wide = true;
    if (wide && !fs.MoveFileWide(AnsiToWideCP(*ctx.seams.locale, source, ctx.Script.CodePage),
                                 AnsiToWideCP(*ctx.seams.locale, target, ctx.Script.CodePage))) {
      ctx.Log.Write("Media: " + source + " cannot be moved to " + target);
      return false;
    }
    moved[AsciiLowerCase(source)] = target;
  }
  return true;
}

}  // namespace

MediaExtractor ArchiveMediaExtractor(RunContext& ctx) {
  return [&ctx](const std::string& archive, const std::string& password, const std::string& folder,
                const platform::ArchiveProgressCallback& progress, std::string& error_text) {
    return ExtractArchiveFiles(ctx, archive, password, folder, true, true, error_text, nullptr,
                               progress);
  };
}

WorkerJob ExtractMediaJob(RunContext& ctx, ExtractMediaParams params, MediaExtractor extractor) {
  WorkerJob job;
  job.kind = WorkerKind::kExtractMedia;
  job.handle_cancel = false;
  const std::string percent_complete = ctx.Messages.Text(Msg::kPercentComplete);
  job.body = [&ctx, percent_complete, params = std::move(params),
              extractor = std::move(extractor)](WorkerControl& control) {
    platform::FileSystem& fs = *ctx.seams.file_system;
    ExtractMediaResult result;
    ForceDirectoriesAnsi(*ctx.seams.file_system, params.TargetFolder);
    const platform::ArchiveProgressCallback progress = [&](const char* entry, int64_t done,
                                                           int64_t total) {
      const int32_t percent = ExtractionPercent(done, total);
      control.ReportProgress(params.Caption + "\r" +
                                 ExtractFileName(entry == nullptr ? "" : entry) + ", " +
                                 Int64ToText(percent) + percent_complete,
                             percent, 100, 0);
      return control.Terminated() ? 0 : 1;
    };
    std::string error_text;
    const std::string temp = AddBackslash(params.TempFolder);
    const std::string archive_base = ExtractFileNameNoExt(params.Archive);
    const std::string extracted = temp + archive_base + "\\";
    if (!extractor(params.Archive, params.Password, temp, progress, error_text)) {
      ctx.Log.Write("Media: " + params.Archive + " cannot be extracted: " + error_text);
      result.CannotOpen = error_text == kArchiveCannotOpenText;
    } else {
      if (!params.CopyWebLock.empty()) {
        CacheInstallerFile(*ctx.seams.file_system, ctx.Log, params.Archive,
                           AddBackslash(params.CopyWebLock) + ExtractFileName(params.Archive),
                           params.Compress);
      }
      if (!params.LocalCopy) fs.RemoveFile(params.Archive);
      const std::string rest = AddBackslash(params.TargetFolder) + archive_base;
      result.Success =
          PlaceListedFiles(ctx, params, archive_base, extracted) &&
          (TransferFolderFiles(*ctx.seams.file_system, ctx.Log, extracted, rest, true) ||
           TransferFolderFilesW(ctx.seams, ctx.Log, extracted, rest, true));
    }
    for (int pass = 0; pass < 3; ++pass) DeleteFolderContents(*ctx.seams.file_system, temp, true);
    fs.RemoveFolder(RemoveBackslash(temp));
    return std::any(result);
  };
  return job;
}

}  // namespace qex
