#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace framework::grid {

// The header menu's pictures ("HdrImg1".."HdrImg11"), bitmaps among the program's resources,
// each loaded once and kept as a 32-bit picture whose magenta pixels are transparent.
class HeaderPictures {
 public:
  HeaderPictures() = default;
  HeaderPictures(const HeaderPictures&) = delete;
  HeaderPictures& operator=(const HeaderPictures&) = delete;
  ~HeaderPictures();

  // The picture of the operation list's image `index`, named `name`; null when the program
  // carries no such bitmap.
  HBITMAP Get(int index, const std::string& name);

 private:
  std::vector<HBITMAP> pictures_;
};

}  // namespace framework::grid
