#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/dialogs/forms/form_reader.h"

namespace qex {

// Binary properties that objects of a dialog write themselves (vaBinary), decoded for the view.
// Errors raise EFormStreamError with the offset inside the property's bytes.

// One node of a tree view's "Items.Data": its node record and its children.
struct TreeNodeItem {
  std::string Text;
  int32_t ImageIndex = -1;
  int32_t SelectedIndex = -1;
  int32_t StateIndex = -1;
  int32_t OverlayIndex = -1;
  int32_t Data = 0;
  std::vector<TreeNodeItem> Children;
};

// "Items.Data": a 32-bit count of top-level nodes, then each node depth first: a 32-bit record
// size, the record (image, selected, state and overlay index, data, child count: 32 bits each;
// the text as a length byte and ANSI bytes), then its children.
std::vector<TreeNodeItem> ReadTreeNodes(std::string_view data);
std::string WriteTreeNodes(const std::vector<TreeNodeItem>& nodes);

// "Picture.Data": the graphic's class name (length byte and name), then the graphic's own data.
struct StoredPicture {
  std::string GraphicClass;
  std::string GraphicData;
};
StoredPicture ReadPictureData(std::string_view data);

// A bitmap's own data ("Glyph.Data", or the graphic data of a TBitmap picture): a 32-bit size,
// then the bitmap file of that size. Returns the bitmap file.
std::string ReadBitmapData(std::string_view data);

}  // namespace qex
