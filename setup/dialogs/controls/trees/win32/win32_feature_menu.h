#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <vector>

#include "setup/dialogs/controls/trees/feature_tree.h"

namespace qex {

// The feature tree's image list, drawn by the program (32 x 16 pixels each): 0 not selected,
// 1 selected, 2 unavailable, 3 not installed with sub-features, 4 installed, 5 installed with
// sub-features. Made when first asked for; released with the object.
class FeatureImages {
 public:
  FeatureImages() = default;
  FeatureImages(const FeatureImages&) = delete;
  FeatureImages& operator=(const FeatureImages&) = delete;
  ~FeatureImages();

  // nullptr when the list cannot be made.
  HIMAGELIST Get();

 private:
  HIMAGELIST list_ = nullptr;
};

// Shows the install-state menu at a screen point, owned by `owner`, with the entries' pictures
// from the feature images (none when `list` is null), and waits for the user's choice; kNone
// when the menu was closed without one.
FeatureMenuAction TrackFeatureMenu(HWND owner, POINT at,
                                   const std::vector<FeatureMenuEntry>& entries, HIMAGELIST list);

}  // namespace qex
