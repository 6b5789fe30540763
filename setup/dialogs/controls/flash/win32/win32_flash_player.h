#pragma once

#include <windows.h>

#include <string>

#include "setup/dialogs/controls/flash/flash_movie.h"
#include "setup/dialogs/controls/flash/win32/win32_ole_container.h"

namespace qex {

// The Shockwave Flash control (found by its class) hosted in a frame's window, driven through
// its automation interface.
class Win32FlashPlayer : public FlashPlayer {
 public:
  explicit Win32FlashPlayer(HWND frame) : frame_(frame), host_(frame) {}

  // At the frame's top-left corner, filling its client area.
  bool Create() override;
  void SetMovie(const std::string& path) override;
  int PercentLoaded() override;
  void Place(int left, int top, int width, int height) override;
  void SetLoop(bool loop) override;
  void Click() override;
  void Play() override;
  void Stop() override;
  void Free() override { host_.Free(); }

  bool Exists() const { return host_.Exists(); }

 private:
  HWND frame_;
  OleControlHost host_;
};

}  // namespace qex
