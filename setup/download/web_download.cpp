#include "setup/download/web_download.h"

#include <utility>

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

void FreeWebForm(std::unique_ptr<TqexWebForm>& form) { form.reset(); }

bool WebDownload(TqexWebForm& form, const std::string& url, const std::string& target_file,
                 const std::string& proxy_host, const std::string& proxy_port,
                 const std::string& proxy_user, const std::string& proxy_password, bool resume,
                 const WebProgressCallback& progress_callback) {
  throw Exception("Web download is not built yet");
}

std::string FormatThousands(int64_t value, int32_t group_size) {
  throw Exception("Web download is not built yet");
}

}  // namespace qex
