#pragma once

#include <array>
#include <string_view>

namespace qex {

// The timers of the hidden service window (platform::Ui::StartTimer). The window knows a timer
// by its id alone: starting or stopping an id touches whatever timer has it, so every timer has
// an id of its own, given here and nowhere else.
enum class ServiceTimer {
  // The workers' watchdogs, armed after a cancel request.
  kPlugIn,
  kFindAllFiles,
  kSpool,
  kRunApp,
  kRunAs,
  kDirectExtractMedia,
  kExtractMedia,
  kGrabMedia,
  kCopyMedia,
  // Ends the taskbar's progress pause of a balloon.
  kBalloon,
  // Gives the dialog window its thumb-bar button (again later while that fails).
  kThumbBar,
};

struct ServiceTimerEntry {
  ServiceTimer timer;
  std::string_view name;
  int id;
};

inline constexpr std::array<ServiceTimerEntry, 11> kServiceTimers{{
    {ServiceTimer::kPlugIn, "plugTimer", 101},
    {ServiceTimer::kFindAllFiles, "tfafTimer", 102},
    {ServiceTimer::kSpool, "spoolTimer", 103},
    {ServiceTimer::kRunApp, "traTimer", 104},
    {ServiceTimer::kRunAs, "traxTimer", 105},
    {ServiceTimer::kDirectExtractMedia, "tdemTimer", 106},
    {ServiceTimer::kExtractMedia, "thxTimer", 107},
    {ServiceTimer::kGrabMedia, "thyTimer", 108},
    {ServiceTimer::kCopyMedia, "thzTimer", 109},
    {ServiceTimer::kBalloon, "Win7Timer", 110},
    {ServiceTimer::kThumbBar, "TimerWin7", 111},
}};

// The timer's id. Evaluated while compiling: a timer without an entry does not compile.
consteval int TimerId(ServiceTimer timer) {
  for (const ServiceTimerEntry& entry : kServiceTimers) {
    if (entry.timer == timer) return entry.id;
  }
  throw "a service timer without an entry in kServiceTimers";
}

}  // namespace qex
