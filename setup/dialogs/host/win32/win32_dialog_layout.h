#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "setup/dialogs/host/pool_template.h"

namespace qex {

// Where a control lies in its dialog's client area: its own and its containers' places (a
// page control's pages begin a little inside it).
POINT ControlPosition(TPoolTemplate& form, const TDialogComponent& component);
// Hidden with a hidden container, and on a page control's pages but the active one.
bool ControlShown(TPoolTemplate& form, const TDialogComponent& component);
// The colour behind a control: its own, or its container's while it takes its parent's.
COLORREF ControlBackground(const TDialogComponent& component);

// The fonts and brushes of a dialog's controls, made once each and deleted with the cache.
class GdiCache {
 public:
  GdiCache() = default;
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;
  ~GdiCache();

  // The component's font, or its container's while it takes its parent's.
  HFONT FontOf(const TDialogComponent& component);
  HBRUSH Brush(COLORREF colour);

 private:
  std::map<COLORREF, HBRUSH> brushes_;
  std::map<std::string, HFONT> fonts_;
};

}  // namespace qex
