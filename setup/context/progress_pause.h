#pragma once

#include <functional>
#include <utility>

namespace qex {

// Pauses the progress display while a box or a question is up, and resumes it on every way out
// of the scope, an exception included. The one way to write "pause, ask, resume".
class ProgressPause {
 public:
  // Pauses (true, as an error with `as_error`) or resumes (false, false) the progress display.
  using Switch = std::function<void(bool pause, bool as_error)>;

  ProgressPause(Switch set_pause, bool as_error) : set_pause_(std::move(set_pause)) {
    set_pause_(true, as_error);
  }
  ~ProgressPause() { set_pause_(false, false); }
  ProgressPause(const ProgressPause&) = delete;
  ProgressPause& operator=(const ProgressPause&) = delete;

 private:
  Switch set_pause_;
};

}  // namespace qex
