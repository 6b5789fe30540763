#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/hidden_windows.h"
#include "platform/window_handle.h"
#include "setup/context/run_context.h"
#include "setup/context/write_gate.h"

namespace qex {

// The caller's progress callback of a download: the percentage (1 to 100) and a text for the
// user. False stops the download.
using WebProgressCallback = std::function<bool(int32_t percent, const std::string& text)>;

// The hidden download form: it lives around one media acquisition, is created and freed on the
// main thread and used by the download worker one download at a time.
class TqexWebForm {
 public:
  TqexWebForm(RunContext& ctx, std::unique_ptr<platform::HiddenWindow> window);
  TqexWebForm(const TqexWebForm&) = delete;
  TqexWebForm& operator=(const TqexWebForm&) = delete;

  RunContext& ctx() { return ctx_; }
  // The window that gets a null message after every accepted progress report, so that its
  // thread looks at the progress: the form's own window until the caller names another.
  platform::WindowHandle WakeWindow() const { return wake_window_.load(); }
  void SetWakeWindow(platform::WindowHandle window) { wake_window_ = window; }
  // The thread that made the form: destroys its window while a download the run gave up on may
  // still use the form; that download's wake-ups go nowhere from then on.
  void DestroyWindow();

 private:
  RunContext& ctx_;
  std::unique_ptr<platform::HiddenWindow> window_;
  std::atomic<platform::WindowHandle> wake_window_ = 0;
};

// Main thread: creates the hidden download form. Raises Exception when its window cannot be
// created.
std::unique_ptr<TqexWebForm> CreateWebForm(RunContext& ctx);
// Main thread: frees the form (nothing when there is none).
void FreeWebForm(std::unique_ptr<TqexWebForm>& form);

// Fetches one file over HTTP into `target_file`: through the system's URL monikers while
// ctx.Download.UseUrlMoniker is set, else through the HTTP client with the proxy settings, resuming
// a broken download when `resume` is set. True when the whole file arrived; the target file is then
// complete, and it is never left partly written under its own name. Runs on the download worker;
// each write it makes (a block of the file, a file renamed or removed, the run's state, a
// debug-log line) goes through `write`: once one is dropped the download ends with false.
bool WebDownload(TqexWebForm& form, const std::string& url, const std::string& target_file,
                 const std::string& proxy_host, const std::string& proxy_port,
                 const std::string& proxy_user, const std::string& proxy_password, bool resume,
                 const WebProgressCallback& progress_callback, const WriteGate& write = {});

// The decimal digits of `value` grouped by `group_size` from the right, the groups separated by
// ",": FormatThousands(1234567, 3) is "1,234,567".
std::string FormatThousands(int64_t value, int32_t group_size);

}  // namespace qex
