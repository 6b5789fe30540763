#include "setup/media/extract_media.h"

#include <map>

#include "platform/locale.h"
#include "setup/actions/workers/direct_extract_media.h"
#include "setup/debug_log/debug_log.h"
#include "setup/integration/archive/seven_zip_wrap.h"
#include "setup/media/transfer_folder_files.h"
#include "setup/system/file_utilities.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// One file the media table lists for the archive: its paths for the ANSI calls and for the wide
// ones. The table's texts (archive folder, path, media folder) are read in the script's code page,
// the folders around them (the data and the temporary folder) in the ANSI one.
struct ListedFile {
  std::string folder;
  std::string source;
  std::string target;
  std::u16string wide_folder;
  std::u16string wide_source;
  std::u16string wide_target;
  // The ANSI calls reach the file: the ANSI code page reads the table's texts as the script's
  // code page does.
  bool ansi_reaches = true;
};

ListedFile Listed(platform::Locale& locale, uint32_t code_page, const std::string& data,
                  const std::string& temp, const std::string& in_temp,
                  const std::string& media_folder, const std::string& name) {
  auto script_text = [&](const std::string& text) { return AnsiToWideCP(locale, text, code_page); };
  ListedFile file;
  file.folder = data + media_folder;
  file.source = temp + in_temp;
  file.target = file.folder + name;
  file.wide_folder = locale.AnsiToUtf16(data) + script_text(media_folder);
  file.wide_source = locale.AnsiToUtf16(temp) + script_text(in_temp);
  file.wide_target = file.wide_folder + script_text(name);
  for (const std::string* text : {&media_folder, &in_temp}) {
    if (locale.AnsiToUtf16(*text) != script_text(*text)) file.ansi_reaches = false;
  }
  return file;
}

// Places one file with the ANSI calls: its folder made, a file in the way removed, a file listed
// before copied back to where the archive had it, then moved. False when a step fails.
bool PlaceAnsi(platform::FileSystem& fs, const ListedFile& file, const ListedFile* earlier) {
  ForceDirectoriesAnsi(fs, file.folder);
  if (fs.Attributes(file.target)) {
    fs.SetAttributes(file.target, platform::kFileAttributeNormal);
    fs.RemoveFile(file.target);
  }
  if (earlier != nullptr && !fs.CopyFileReplacing(earlier->target, file.source)) return false;
  return fs.MoveFilePlain(file.source, file.target) == 0;
}

// The same steps with the wide calls.
bool PlaceWide(platform::FileSystem& fs, const ListedFile& file, const ListedFile* earlier) {
  fs.CreateFolderTreeWide(file.wide_folder);
  if (fs.AttributesWide(file.wide_target)) {
    fs.SetAttributesWide(file.wide_target, platform::kFileAttributeNormal);
    fs.RemoveFileWide(file.wide_target);
  }
  if (earlier != nullptr && !fs.CopyFileWide(earlier->wide_target, file.wide_source)) return false;
  return fs.MoveFileWide(file.wide_source, file.wide_target);
}

// Places the files the table lists for this archive; false when one cannot be placed, or when
// `write` drops its placing. The ANSI calls place them until one fails (or cannot reach a file's
// names); from then on, that file included, the wide calls do.
bool PlaceListedFiles(RunContext& ctx, const ExtractMediaParams& params, uint32_t code_page,
                      const std::string& archive_base, const std::string& temp,
                      const WriteGate& write) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  const std::string data = AddBackslash(params.TargetFolder);
  // Lower-cased source -> the file placed from it, for a file listed twice.
  std::map<std::string, ListedFile> moved;
  bool wide = false;
  const std::vector<std::string>& table = params.MediaFiles;
  for (size_t row = 0; row + 2 < table.size(); row += 3) {
    if (!SameTextAscii(table[row], archive_base)) continue;
    const std::string& path = table[row + 1];
    const std::string& media_folder = table[row + 2];
    if (!IsContainedMediaPath(path) || !IsContainedMediaPath(media_folder)) {
      write([&] {
        ctx.Log.Write("Media: the listed file " + path + " in " + media_folder +
                      " would lie outside its folder; refused");
      });
      return false;
    }
    const ListedFile file =
        Listed(*ctx.seams.locale, code_page, data, temp, archive_base + "\\" + path,
               AddBackslash(media_folder), ExtractFileName(path));
    const std::string key = AsciiLowerCase(file.source);
    const auto found = moved.find(key);
    const ListedFile* earlier = found != moved.end() ? &found->second : nullptr;
    bool placed = false;
    const bool made = write([&] {
      if (!wide && !(file.ansi_reaches && PlaceAnsi(fs, file, earlier))) {
        ctx.Log.Write("Media: " + file.source +
                      " and the files after it are placed with the wide calls");
        wide = true;
      }
      placed = !wide || PlaceWide(fs, file, earlier);
      if (!placed) ctx.Log.Write("Media: " + file.source + " cannot be moved to " + file.target);
    });
    if (!made || !placed) return false;
    moved.insert_or_assign(key, file);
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
  const uint32_t code_page = ctx.Script.CodePage;
  job.body = [&ctx, percent_complete, code_page, params = std::move(params),
              extractor = std::move(extractor)](WorkerControl& control) {
    platform::FileSystem& fs = *ctx.seams.file_system;
    platform::HiddenWindows& windows = *ctx.seams.hidden_windows;
    // Every write into the run (the data and temporary folders, the archive, the debug log, the
    // dialog's window) goes through the control: once the run gave up on this worker, and may
    // have discarded the media folder, nothing more is written.
    const WriteGate write = control.Gate("the extraction of " + params.Archive);
    ExtractMediaResult result;
    write([&] { ForceDirectoriesAnsi(fs, params.TargetFolder); });
    std::string last_text;
    const platform::ArchiveProgressCallback progress = [&](const char* entry, int64_t done,
                                                           int64_t total) {
      const int32_t percent = ExtractionPercent(done, total);
      std::string text = params.Caption + "\r" + ExtractFileName(entry == nullptr ? "" : entry) +
                         ", " + Int64ToText(percent) + percent_complete;
      control.ReportProgress(text, percent, 100, 0);
      // The dialog's window learns of each new file and percentage (not of every block).
      if (text != last_text) {
        write([&] { windows.PostNullMessage(params.DialogWindow); });
        last_text = std::move(text);
      }
      return control.Terminated() ? 0 : 1;
    };
    std::string error_text;
    const std::string temp = AddBackslash(params.TempFolder);
    const std::string archive_base = ExtractFileNameNoExt(params.Archive);
    const std::string extracted = temp + archive_base + "\\";
    if (!extractor(params.Archive, params.Password, temp, progress, error_text)) {
      write([&] {
        ctx.Log.Write("Media: " + params.Archive + " cannot be extracted: " + error_text);
      });
      result.CannotOpen = error_text == kArchiveCannotOpenText;
    } else {
      if (!params.CopyWebLock.empty()) {
        write([&] {
          CacheInstallerFile(fs, ctx.Log, params.Archive,
                             AddBackslash(params.CopyWebLock) + ExtractFileName(params.Archive),
                             params.Compress);
        });
      }
      if (!params.LocalCopy) write([&] { fs.RemoveFile(params.Archive); });
      const std::string rest = AddBackslash(params.TargetFolder) + archive_base;
      result.Success = PlaceListedFiles(ctx, params, code_page, archive_base, temp, write) &&
                       (TransferFolderFiles(fs, ctx.Log, extracted, rest, true, write) ||
                        TransferFolderFilesW(ctx.seams, ctx.Log, extracted, rest, true, write));
    }
    write([&] {
      DeleteFolderTree(fs, temp);
      windows.PostNullMessage(params.DialogWindow);
    });
    return std::any(result);
  };
  return job;
}

}  // namespace qex
