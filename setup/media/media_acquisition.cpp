#include "setup/media/media_acquisition.h"

#include <algorithm>

#include "platform/locale.h"
#include "setup/debug_log/debug_log.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/media/copy_media.h"
#include "setup/media/transfer_folder_files.h"
#include "setup/run/engine_cache.h"
#include "setup/system/file_checks.h"
#include "setup/system/file_searches.h"
#include "setup/system/file_utilities.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/text/scoped_flag.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kOfflineFolder[] = "OFFLINE\\";
constexpr char kCancelSource[] = "GrabMediaEx Extract Failure Cancel Trickle";

void MakeFolder(platform::FileSystem& fs, const std::string& folder, bool compress) {
  ForceDirectoriesAnsi(fs, folder);
  SetNtfsCompression(fs, folder, compress);
}

// Removes a media folder left incomplete; one that stays is named in the debug log.
void DiscardFolder(platform::FileSystem& fs, DebugLog& log, const std::string& folder) {
  if (!DeleteFolderTree(fs, folder) && DirectoryExistsAnsi(fs, folder)) {
    log.Write("Media: the incomplete media folder " + folder + " cannot be removed");
  }
}

bool Cancelled(TVariableManager& store) { return TextToBool(store.GetValue("Quib_IsCancelled")); }

// The progress on the taskbar pauses while a question is shown.
template <typename Ask>
auto AskPaused(RunContext& ctx, Ask ask) {
  const ProgressPause pause = PauseTaskbarProgress(ctx, false);
  return ask();
}

}  // namespace

MediaRequest CurrentMediaRequest(const MediaState& media, const std::string& media_folder) {
  const WebMediaBlock& block = media.Block;
  return MediaRequest{media_folder, block.Sources, block.ArchivePath, block.Value};
}

int MediaAcquisition::PrepareInstallerCache(const MediaRequest& request) {
  const ScopedFlag busy(ctx_.WorkerActive);
  fresh_downloads_ = 0;
  return Prepare(request);
}

int MediaAcquisition::Prepare(const MediaRequest& request) {
  if (ctx_.Script.CacheMode == 2) {
    const std::string cache =
        GetEngineCacheRoot(ctx_, TextToBool(GetVariable(ctx_.VariableStore, "ALLUSERS"))) +
        ctx_.Script.PackageCode + "\\";
    // The engine installs from the cache: both source folders and the media root point there;
    // the setup's own media folder stays known as the copy source.
    if (ctx_.Prologue.MediaCopySource.empty()) ctx_.Prologue.MediaCopySource = ctx_.SetupDataFolder;
    ctx_.SourceRoot = cache;
    ctx_.SetupDataFolder = cache;
    ctx_.Prologue.MediaRoot = cache;
    std::string& previous = ctx_.Media.PreviousCacheFolder;
    if (!previous.empty() && !SameTextAscii(previous, cache)) {
      MoveCache(previous, cache,
                TextToBool(GetVariable(ctx_.VariableStore, "Quib_COMPRESS_INSTALLER_CACHE")));
    }
    previous = cache;
  }
  return AcquireMedia(request);
}

void MediaAcquisition::MoveCache(const std::string& from, const std::string& to, bool compress) {
  platform::FileSystem& fs = *ctx_.seams.file_system;
  platform::Locale& locale = *ctx_.seams.locale;
  const std::u16string wide_from = locale.AnsiToUtf16(AddBackslash(from));
  const std::u16string wide_to = locale.AnsiToUtf16(AddBackslash(to));
  // The wide search finds every folder under its own name; one whose name the ANSI code page
  // lacks, or whose files the ANSI transfer leaves, moves with the wide calls.
  for (const std::u16string& name : ListSubfoldersWide(fs, wide_from)) {
    if (name.find(u'\\') != std::u16string::npos) continue;
    const std::string ansi_name = locale.Utf16ToAnsi(name);
    const std::string source = AddBackslash(from) + ansi_name;
    const std::string target = AddBackslash(to) + ansi_name;
    if (locale.AnsiToUtf16(ansi_name) == name) {
      MakeFolder(fs, target, compress);
      if (TransferFolderFiles(fs, ctx_.Log, source, target, true)) continue;
    } else {
      fs.CreateFolderTreeWide(wide_to + name);
      if (auto short_path = fs.ShortPathWide(wide_to + name)) {
        SetNtfsCompression(fs, *short_path, compress);
      }
    }
    if (!TransferFolderFilesW(ctx_.seams, ctx_.Log, wide_from + name, wide_to + name, true)) {
      ctx_.Log.Write("Media: " + source + " cannot be moved to " + target);
    }
  }
}

int MediaAcquisition::AcquireMedia(const MediaRequest& request) {
  if (TextToBool(GetVariable(ctx_.VariableStore, "REMOVE"))) return 1;
  const std::string media_folder = AddBackslash(request.MediaFolder);
  const bool offline = SameTextAscii(media_folder, kOfflineFolder);
  if (!IsContainedMediaPath(media_folder)) {
    ctx_.Log.Write("Media: the media folder " + media_folder +
                   " would lie outside the data folder; refused");
    Fail(offline ? Msg::kUnableToCopyInstallationData : Msg::kUnableToExtractInstallationData);
  }
  const std::string data = AddBackslash(ctx_.SourceRoot);
  const std::string folder = data + media_folder;
  const std::string marker = folder + ctx_.Script.PackageCode;
  if (DirectoryExistsAnsi(*ctx_.seams.file_system, folder)) {
    if (FileExistsAnsi(*ctx_.seams.file_system, marker)) return 1;
    for (int pass = 0; pass < 3; ++pass)
      DeleteFolderContents(*ctx_.seams.file_system, folder, true);
  }
  const bool compress =
      TextToBool(GetVariable(ctx_.VariableStore, "Quib_COMPRESS_INSTALLER_CACHE"));
  if (!offline) return AcquireWebMedia(request, data, compress);
  CopyOffline(data, media_folder, compress);
  ctx_.seams.file_system->WriteFile(marker, "");
  return 1;
}

void MediaAcquisition::CopyOffline(const std::string& data, const std::string& media_folder,
                                   bool compress) {
  const std::string folder = data + media_folder;
  MakeFolder(*ctx_.seams.file_system, folder, compress);
  CopyMediaParams params;
  params.SourceFolder =
      ctx_.Prologue.MediaCopySource.empty() ? ctx_.SetupDataFolder : ctx_.Prologue.MediaCopySource;
  params.TargetFolder = data;
  params.Compress = compress;
  params.CopyWebLock = GetVariable(ctx_.VariableStore, "COPYWEBLOCK");
  params.SetupPackage = AddBackslash(GetVariable(ctx_.VariableStore, "SFXPATH")) +
                        GetVariable(ctx_.VariableStore, "SFXFILE");
  params.DialogWindow = ctx_.DialogWindowHandle;
  const WorkerOutcome outcome = workers_.Run(CopyMediaJob(ctx_, std::move(params)));
  const bool* copied = std::any_cast<bool>(&outcome.result);
  if (copied != nullptr && *copied && !Cancelled(ctx_.VariableStore)) return;
  if (!outcome.error.empty()) ctx_.Log.Write("Media: " + outcome.error);
  DiscardFolder(*ctx_.seams.file_system, ctx_.Log, folder);
  Fail(Msg::kUnableToCopyInstallationData);
}

void MediaAcquisition::Download(const MediaRequest& request, const std::string& caption_name) {
  MediaState& state = ctx_.Media;
  for (int questions = 0;; ++questions) {
    GrabMediaParams params;
    params.Sources = request.Sources;
    params.Target = request.MediaFile;
    params.Proxy = {state.ProxyServer, state.ProxyPort, state.ProxyUser, state.ProxyPassword};
    params.Resume = state.Resume;
    params.Caption = ctx_.Messages.Text(Msg::kDownloadingWebMedia) + caption_name;
    const WorkerOutcome outcome =
        workers_.Run(GrabMediaJob(*ctx_.seams.file_system, std::move(params), downloader_));
    const bool* fetched = std::any_cast<bool>(&outcome.result);
    if (fetched != nullptr && *fetched) return;
    if (!outcome.error.empty()) ctx_.Log.Write("Media: " + outcome.error);
    if (Cancelled(ctx_.VariableStore) || ctx_.SilentMode || questions >= kMaxDownloadQuestions) {
      Fail(Msg::kUnableToDownloadInstallationData);
    }
    if (downloader_.UsesUrlMoniker()) {
      const std::optional<bool> resume = AskPaused(ctx_, [&] { return forms_.AskRetryDownload(); });
      if (!resume) Fail(Msg::kUnableToDownloadInstallationData);
      state.Resume = *resume;
    } else {
      ProxySettings proxy{state.ProxyServer, state.ProxyPort, state.ProxyUser, state.ProxyPassword};
      if (!AskPaused(ctx_, [&] { return forms_.AskRetryDownloadWithProxy(proxy); })) {
        Fail(Msg::kUnableToDownloadInstallationData);
      }
      state.ProxyServer = proxy.Server;
      state.ProxyPort = proxy.Port;
      state.ProxyUser = proxy.User;
      state.ProxyPassword = proxy.Password;
    }
  }
}

int MediaAcquisition::AcquireWebMedia(const MediaRequest& request, const std::string& data,
                                      bool compress) {
  const std::string media_folder = AddBackslash(request.MediaFolder);
  const std::string caption_name = RemoveBackslash(media_folder);
  MediaState& state = ctx_.Media;
  if (HasParentReference(request.MediaFile)) {
    ctx_.Log.Write("Media: the archive " + request.MediaFile +
                   " would lie outside the installer cache; refused");
    Fail(Msg::kUnableToDownloadInstallationData);
  }
  std::string beside = GetVariable(ctx_.VariableStore, "GPOPATH");
  if (beside.empty()) beside = GetVariable(ctx_.VariableStore, "SFXPATH");
  if (beside.empty()) beside = GetVariable(ctx_.VariableStore, "EXEDIR");
  const std::string local = AddBackslash(beside) + ExtractFileName(request.MediaFile);
  const std::string local_key = AsciiUpperCase(local);
  const bool use_local = FileExistsAnsi(*ctx_.seams.file_system, local) &&
                         std::find(state.FailedLocalCopies.begin(), state.FailedLocalCopies.end(),
                                   local_key) == state.FailedLocalCopies.end();
  if (!use_local) Download(request, caption_name);

  const std::string folder = data + media_folder;
  const std::string temp = AddBackslash(ctx_.TempFolder) + "quib\\";
  MakeFolder(*ctx_.seams.file_system, folder, compress);
  MakeFolder(*ctx_.seams.file_system, temp, compress);
  int attempts = 0;
  for (int questions = 0;;) {
    ExtractMediaParams params;
    params.Archive = use_local ? local : request.MediaFile;
    params.Password = request.ArchivePassword;
    params.TargetFolder = data;
    params.TempFolder = temp;
    params.Caption = ctx_.Messages.Text(Msg::kExtractingWebMedia) + caption_name;
    params.LocalCopy = use_local;
    params.Compress = compress;
    params.CopyWebLock = GetVariable(ctx_.VariableStore, "COPYWEBLOCK");
    params.MediaFiles = ctx_.Script.MediaFiles;
    params.DialogWindow = ctx_.DialogWindowHandle;
    const WorkerOutcome outcome =
        workers_.Run(ExtractMediaJob(ctx_, std::move(params), extractor_));
    const auto* result = std::any_cast<ExtractMediaResult>(&outcome.result);
    const bool cancelled = Cancelled(ctx_.VariableStore);
    if (result != nullptr && result->Success && !cancelled) break;
    if (!outcome.error.empty()) ctx_.Log.Write("Media: " + outcome.error);
    DiscardFolder(*ctx_.seams.file_system, ctx_.Log, folder);
    const bool cannot_open = result != nullptr && result->CannotOpen;
    if (!cancelled && cannot_open && ++attempts < kCannotOpenAttempts) continue;
    if (cancelled || questions >= kMaxExtractQuestions) {
      Fail(Msg::kUnableToExtractInstallationData);
    }
    ++questions;
    const ExtractRetry answer = ctx_.SilentMode
                                    ? ExtractRetry::kCancel
                                    : AskPaused(ctx_, [&] { return forms_.AskRetryExtraction(); });
    if (answer == ExtractRetry::kCancel) {
      SetVariable(ctx_, "Quib_IsCancelled", "TRUE", kCancelSource);
      Fail(Msg::kUnableToExtractInstallationData);
    }
    if (answer == ExtractRetry::kDownload) {
      if (fresh_downloads_ >= kMaxFreshDownloads) Fail(Msg::kUnableToExtractInstallationData);
      ++fresh_downloads_;
      if (use_local) {
        state.FailedLocalCopies.push_back(local_key);
      } else {
        ctx_.seams.file_system->RemoveFile(request.MediaFile);
      }
      state.Resume = false;
      return Prepare(request);
    }
  }
  MakeFolder(*ctx_.seams.file_system, folder, compress);
  ctx_.seams.file_system->WriteFile(folder + ctx_.Script.PackageCode, "");
  return 1;
}

void MediaAcquisition::Fail(Msg message) { throw Exception(ctx_.Messages.Text(message)); }

}  // namespace qex
