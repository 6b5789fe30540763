#include "setup/download/moniker_download.h"

#include <memory>

#include "setup/debug_log/debug_log.h"
#include "setup/download/download_files.h"
#include "setup/download/download_texts.h"
#include "setup/download/url_credentials.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {
namespace {

constexpr char kInternetSettingsKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr char kReceiveTimeoutValue[] = "ReceiveTimeout";
constexpr uint32_t kStatusCacheFileNameAvailable = 14;
constexpr uint32_t kLastStatus = 33;

std::string DwordBytes(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The download time-out written into the user's internet settings for one download, and the
// value before it put back (or removed when there was none) afterwards. The user's setting is
// put back even when the download's writes into the run are dropped; only the debug-log lines go
// through the session's write gate.
class ReceiveTimeoutSetting {
 public:
  explicit ReceiveTimeoutSetting(const DownloadSession& session) : session_(session) {
    RunContext& ctx = session.form.ctx();
    if (ctx.Download.DownloadReceiveTimeout <= 0) return;
    const uint32_t error =
        ctx.seams.registry->CreateKey(platform::RootKey::kCurrentUser, kInternetSettingsKey,
                                      platform::kKeyRead | platform::kKeyWrite, key_);
    if (error != platform::kErrorSuccess) {
      session.Log("Web download: unable to set the receive time-out (error " +
                  std::to_string(error) + ")");
      return;
    }
    had_value_ = key_->QueryValue(kReceiveTimeoutValue, previous_) == platform::kErrorSuccess;
    const uint32_t milliseconds =
        static_cast<uint32_t>(ctx.Download.DownloadReceiveTimeout) * 1000u;
    changed_ = key_->SetValue(kReceiveTimeoutValue, platform::kRegDword,
                              DwordBytes(milliseconds)) == platform::kErrorSuccess;
  }
  ReceiveTimeoutSetting(const ReceiveTimeoutSetting&) = delete;
  ReceiveTimeoutSetting& operator=(const ReceiveTimeoutSetting&) = delete;
  ~ReceiveTimeoutSetting() {
    if (!changed_) return;
    const uint32_t error =
        had_value_ ? key_->SetValue(kReceiveTimeoutValue, previous_.type, previous_.data)
                   : key_->DeleteValue(kReceiveTimeoutValue);
    if (error != platform::kErrorSuccess) {
      session_.Log("Web download: unable to restore the receive time-out (error " +
                   std::to_string(error) + ")");
    }
  }

 private:
  const DownloadSession& session_;
  std::unique_ptr<platform::RegistryKey> key_;
  platform::RegistryValue previous_;
  bool had_value_ = false;
  bool changed_ = false;
};

// One binding-status report: remembers the cache file and the announced size, and hands the
// progress with its text to the caller. False stops the binding.
bool OnBindingProgress(DownloadSession& session, const platform::BindingProgress& progress,
                       uint64_t& announced) {
  RunContext& ctx = session.form.ctx();
  const uint32_t status = progress.status_code > kLastStatus ? 0 : progress.status_code;
  if (status == kStatusCacheFileNameAvailable &&
      !session.Write([&] { ctx.Download.DownloadCacheFileName = progress.status_text; })) {
    return false;
  }
  std::string text = BindingStatusText(ctx.Messages, status, progress.status_text);
  session.TotalSize = static_cast<int64_t>(progress.progress_max);
  if (progress.progress_max != 0) announced = progress.progress_max;
  const int64_t received = static_cast<int64_t>(progress.progress);
  const std::string transferring = ctx.Messages.Text(Msg::kTransferringData);
  if (!transferring.empty() && text.starts_with(transferring)) {
    text = ReceivedBytesText(ctx.Messages, received, session.TotalSize);
  }
  return session.Report(DownloadPercent(received, session.TotalSize), text);
}

// Takes the binding's file: checks it and copies it to the target. False, and the reason in the
// debug log, when it is not the whole file.
bool TakeCacheFile(RunContext& ctx, const platform::MonikerDownload& result, uint64_t announced,
                   const std::string& url, const std::string& target) {
  platform::FileSystem& files = *ctx.seams.file_system;
  if (!result.cache_file.empty()) ctx.Download.DownloadCacheFileName = result.cache_file;
  const std::string source = ctx.Download.DownloadCacheFileName;
  // Some systems report an error page as a successful download.
  if (result.http_status >= 400) {
    ctx.Log.Write("Web download of " + MaskUrlCredentials(url) + " failed: HTTP status " +
                  std::to_string(result.http_status));
    files.RemoveFile(source);
    return false;
  }
  // The binding may report success for a file cut short: the size decides.
  const std::optional<uint64_t> size = files.FileSize(source);
  if (!size || (announced != 0 && *size != announced)) {
    ctx.Log.Write("Web download of " + MaskUrlCredentials(url) + " is incomplete: " +
                  std::to_string(size.value_or(0)) + " of " + std::to_string(announced) + " bytes");
    files.RemoveFile(source);
    return false;
  }
  if (AsciiUpperCase(source) == AsciiUpperCase(target)) return true;
  files.CreateFolderTree(RemoveBackslash(ExtractFilePath(target)));
  const std::string partial = PartialFileName(target);
  if (!files.CopyFileReplacing(source, partial)) {
    ctx.Log.Write("Web download: unable to copy " + source + " to " + partial);
    return false;
  }
  if (!CommitDownload(files, ctx.Log, partial, target, *size)) {
    files.RemoveFile(partial);
    return false;
  }
  return true;
}

}  // namespace

MonikerOutcome MonikerDownload(DownloadSession& session, const std::string& url,
                               const std::string& target, bool resume) {
  RunContext& ctx = session.form.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  if (!resume && !ctx.Download.DownloadCacheFileName.empty() &&
      !session.Write([&] { files.RemoveFile(ctx.Download.DownloadCacheFileName); })) {
    return MonikerOutcome::kFailed;
  }
  const UrlCredentials credentials = SplitUrlCredentials(url);
  uint64_t announced = 0;
  platform::MonikerDownload result;
  {
    ReceiveTimeoutSetting timeout(session);
    result = ctx.seams.url_monikers->Download(
        credentials.url, true, std::string(), credentials.user_name, credentials.password,
        [&](const platform::BindingProgress& progress) {
          return OnBindingProgress(session, progress, announced);
        });
  }
  if (!result.available) {
    session.Log("Web download: the system's URL-moniker functions are missing");
    return MonikerOutcome::kUnavailable;
  }
  if (result.result == platform::kResultOutOfMemory) throw Exception(result.result_text);
  if (result.result != 0) {
    session.Log("Web download of " + MaskUrlCredentials(url) + " failed: " + result.result_text);
    return MonikerOutcome::kFailed;
  }
  bool taken = false;
  session.Write([&] { taken = TakeCacheFile(ctx, result, announced, url, target); });
  return taken ? MonikerOutcome::kDone : MonikerOutcome::kFailed;
}

}  // namespace qex
