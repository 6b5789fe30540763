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
// value before it put back (or removed when there was none) afterwards.
class ReceiveTimeoutSetting {
 public:
  explicit ReceiveTimeoutSetting(RunContext& ctx) : ctx_(ctx) {
    if (ctx.Download.DownloadReceiveTimeout <= 0) return;
    const uint32_t error =
        ctx.seams.registry->CreateKey(platform::RootKey::kCurrentUser, kInternetSettingsKey,
                                      platform::kKeyRead | platform::kKeyWrite, key_);
    if (error != platform::kErrorSuccess) {
      ctx.Log.Write("Web download: unable to set the receive time-out (error " +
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
      ctx_.Log.Write("Web download: unable to restore the receive time-out (error " +
                     std::to_string(error) + ")");
    }
  }

 private:
  RunContext& ctx_;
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
  if (status == kStatusCacheFileNameAvailable)
    ctx.Download.DownloadCacheFileName = progress.status_text;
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

}  // namespace

MonikerOutcome MonikerDownload(DownloadSession& session, const std::string& url,
                               const std::string& target, bool resume) {
  RunContext& ctx = session.form.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  if (!resume && !ctx.Download.DownloadCacheFileName.empty()) {
    files.RemoveFile(ctx.Download.DownloadCacheFileName);
  }
  const UrlCredentials credentials = SplitUrlCredentials(url);
  uint64_t announced = 0;
  platform::MonikerDownload result;
  {
    ReceiveTimeoutSetting timeout(ctx);
    result = ctx.seams.url_monikers->Download(
        credentials.url, true, std::string(), credentials.user_name, credentials.password,
        [&](const platform::BindingProgress& progress) {
          return OnBindingProgress(session, progress, announced);
        });
  }
  if (!result.available) {
    ctx.Log.Write("Web download: the system's URL-moniker functions are missing");
    return MonikerOutcome::kUnavailable;
  }
  if (result.result == platform::kResultOutOfMemory) throw Exception(result.result_text);
  if (result.result != 0) {
    ctx.Log.Write("Web download of " + MaskUrlCredentials(url) + " failed: " + result.result_text);
    return MonikerOutcome::kFailed;
  }
  if (!result.cache_file.empty()) ctx.Download.DownloadCacheFileName = result.cache_file;
  const std::string source = ctx.Download.DownloadCacheFileName;
  // Some systems report an error page as a successful download.
  if (result.http_status >= 400) {
    ctx.Log.Write("Web download of " + MaskUrlCredentials(url) + " failed: HTTP status " +
                  std::to_string(result.http_status));
    files.RemoveFile(source);
    return MonikerOutcome::kFailed;
  }
  // The binding may report success for a file cut short: the size decides.
  const std::optional<uint64_t> size = files.FileSize(source);
  if (!size || (announced != 0 && *size != announced)) {
    ctx.Log.Write("Web download of " + MaskUrlCredentials(url) + " is incomplete: " +
                  std::to_string(size.value_or(0)) + " of " + std::to_string(announced) + " bytes");
    files.RemoveFile(source);
    return MonikerOutcome::kFailed;
  }
  if (AsciiUpperCase(source) == AsciiUpperCase(target)) return MonikerOutcome::kDone;
  files.CreateFolderTree(RemoveBackslash(ExtractFilePath(target)));
  const std::string partial = PartialFileName(target);
  if (!files.CopyFileReplacing(source, partial)) {
    ctx.Log.Write("Web download: unable to copy " + source + " to " + partial);
    return MonikerOutcome::kFailed;
  }
  if (!CommitDownload(*ctx.seams.file_system, ctx.Log, partial, target, *size)) {
    files.RemoveFile(partial);
    return MonikerOutcome::kFailed;
  }
  return MonikerOutcome::kDone;
}

}  // namespace qex
