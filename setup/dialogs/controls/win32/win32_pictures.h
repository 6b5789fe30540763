#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qex {

// A GDI bitmap owned once; deleted on destruction.
class GdiBitmap {
 public:
  GdiBitmap() = default;
  explicit GdiBitmap(HBITMAP bitmap) : bitmap_(bitmap) {}
  GdiBitmap(GdiBitmap&& other) noexcept : bitmap_(other.release()) {}
  GdiBitmap& operator=(GdiBitmap&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  GdiBitmap(const GdiBitmap&) = delete;
  GdiBitmap& operator=(const GdiBitmap&) = delete;
  ~GdiBitmap() { reset(nullptr); }

  HBITMAP get() const { return bitmap_; }
  explicit operator bool() const { return bitmap_ != nullptr; }
  HBITMAP release() {
    HBITMAP bitmap = bitmap_;
    bitmap_ = nullptr;
    return bitmap;
  }
  void reset(HBITMAP bitmap) {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    bitmap_ = bitmap;
  }

 private:
  HBITMAP bitmap_ = nullptr;
};

// A 32-bit top-down device-independent bitmap and its pixels (blue, green, red, alpha); empty
// (and `bits` null) when it cannot be made.
GdiBitmap TopDownBitmap(int width, int height, void** bits);

// The picture file's bytes of a stored picture: a PNG, bitmap or JPEG file, possibly behind the
// 32-bit size that some graphic classes write first. Empty when none of these is recognised.
std::string_view PictureFileBytes(std::string_view stored);

// A bitmap of a PNG (decoded here; transparent parts blended onto `background`), BMP or JPEG
// file (through the system's picture loader). Empty when the bytes cannot be read; a damaged
// PNG file raises EImageError.
GdiBitmap LoadPictureBitmap(std::string_view file, COLORREF background);

}  // namespace qex
