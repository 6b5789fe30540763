#include "setup/download/web_download.h"

#include <utility>

#include "setup/debug_log/debug_log.h"
#include "setup/download/download_files.h"
#include "setup/download/download_session.h"
#include "setup/download/http_download.h"
#include "setup/download/moniker_download.h"
#include "setup/download/url_credentials.h"
#include "setup/text/exceptions.h"

namespace qex {

TqexWebForm::TqexWebForm(RunContext& ctx, std::unique_ptr<platform::HiddenWindow> window)
    : ctx_(ctx), window_(std::move(window)) {
  if (window_ != nullptr) wake_window_ = window_->Handle();
}

std::unique_ptr<TqexWebForm> CreateWebForm(RunContext& ctx) {
  auto window = ctx.seams.hidden_windows->Create();
  if (window == nullptr) throw Exception("Unable to create the download window");
  return std::make_unique<TqexWebForm>(ctx, std::move(window));
}

void TqexWebForm::DestroyWindow() {
  wake_window_ = 0;
  window_.reset();
}

void FreeWebForm(std::unique_ptr<TqexWebForm>& form) { form.reset(); }

bool WebDownload(TqexWebForm& form, const std::string& url, const std::string& target_file,
                 const std::string& proxy_host, const std::string& proxy_port,
                 const std::string& proxy_user, const std::string& proxy_password, bool resume,
                 const WebProgressCallback& progress_callback, const WriteGate& write) {
  RunContext& ctx = form.ctx();
  DownloadSession session{form, progress_callback, write};
  if (!TargetStaysInFolder(target_file)) {
    session.Log("Web download of " + MaskUrlCredentials(url) + " refused: the target " +
                target_file + " lies outside its folder");
    return false;
  }
  // The target exists only as a complete download: an older copy goes before the new one comes.
  platform::FileSystem& files = *ctx.seams.file_system;
  const bool cleared = session.Write([&] {
    if (files.Attributes(target_file) && !files.RemoveFile(target_file)) {
      ctx.Log.Write("Web download: unable to delete " + target_file);
    }
  });
  if (!cleared) return false;
  if (ctx.Download.UseUrlMoniker) {
    const MonikerOutcome outcome = MonikerDownload(session, url, target_file, resume);
    if (outcome != MonikerOutcome::kUnavailable) return outcome == MonikerOutcome::kDone;
    if (!session.Write([&] { ctx.Download.UseUrlMoniker = false; })) return false;
  }
  return HttpDownload(session, url, target_file,
                      ProxySettings{proxy_host, proxy_port, proxy_user, proxy_password}, resume);
}

}  // namespace qex
