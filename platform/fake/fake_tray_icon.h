/*
 * Keeps the icon's state, collects balloons of both kinds in one list and holds the click handler.
 * With `refuse` set, Show, Hide and ShowBalloon fail without changing what is shown or recorded as
 * a balloon, while ShowOwnBalloon still records its balloon.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/tray_icon.h"

namespace platform {

// Records the icon's state and every balloon; `Click` plays the user's click.
class FakeTrayIcon : public TrayIcon {
 public:
  struct Balloon {
    std::string title;
    std::string text;
    BalloonIcon icon = BalloonIcon::kNone;
    uint32_t timeout_ms = 0;
    bool own_window = false;
  };

  bool Show(const std::string& new_hint) override {
    if (refuse) return false;
    visible = true;
    hint = new_hint;
    return true;
  }
  bool Hide() override {
    // Counted before the refusal check, so failed attempts are included.
    ++hides;
    if (refuse) return false;
    // The hint is kept, so it still tells what was last shown.
    visible = false;
    return true;
  }
  bool Visible() override { return visible; }
  bool ShowBalloon(const std::string& title, const std::string& text, BalloonIcon icon,
                   uint32_t timeout_ms) override {
    if (refuse) return false;
    balloons.push_back(Balloon{title, text, icon, timeout_ms, false});
    return true;
  }
  void ShowOwnBalloon(const std::string& title, const std::string& text, BalloonIcon icon,
                      uint32_t timeout_ms) override {
    balloons.push_back(Balloon{title, text, icon, timeout_ms, true});
  }
  void SetOnClick(std::function<void()> handler) override { on_click = std::move(handler); }

  void Click() {
    // Calling an empty std::function would throw, so a click without a handler does nothing.
    if (on_click) on_click();
  }

  bool visible = false;
  std::string hint;
  int hides = 0;
  // The shell refuses every call.
  bool refuse = false;
  std::vector<Balloon> balloons;
  std::function<void()> on_click;
};

}  // namespace platform
