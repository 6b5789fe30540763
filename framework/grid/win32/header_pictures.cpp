#include "framework/grid/win32/header_pictures.h"

#include <cstdint>
#include <cstring>

#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

constexpr int kHeaderPictureSize = 16;
// The colour of the pixels the menu leaves out, as GetDIBits gives it (blue, green, red).
constexpr uint32_t kHeaderPictureTransparent = 0x00FF00FF;

BITMAPINFOHEADER HeaderPictureFormat() {
  BITMAPINFOHEADER format{};
  format.biSize = sizeof(format);
  format.biWidth = kHeaderPictureSize;
  format.biHeight = -kHeaderPictureSize;  // rows from the top
  format.biPlanes = 1;
  format.biBitCount = 32;
  format.biCompression = BI_RGB;
  return format;
}

// The resource bitmap with an alpha channel: opaque, or clear where it is magenta (the menu
// draws 32-bit pictures with premultiplied alpha).
HBITMAP LoadTransparentPicture(const std::string& name) {
  const HBITMAP source = static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), platform::ToWide(name).c_str(), IMAGE_BITMAP, 0, 0, 0));
  if (source == nullptr) return nullptr;
  BITMAPINFOHEADER format = HeaderPictureFormat();
  uint32_t pixels[kHeaderPictureSize * kHeaderPictureSize] = {};
  const HDC screen = GetDC(nullptr);
  GetDIBits(screen, source, 0, kHeaderPictureSize, pixels, reinterpret_cast<BITMAPINFO*>(&format),
            DIB_RGB_COLORS);
  void* bits = nullptr;
  const HBITMAP picture = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&format),
                                           DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  DeleteObject(source);
  if (picture == nullptr) return nullptr;
  for (uint32_t& pixel : pixels) {
    pixel = (pixel & 0x00FFFFFF) == kHeaderPictureTransparent ? 0 : (pixel | 0xFF000000);
  }
  std::memcpy(bits, pixels, sizeof(pixels));
  return picture;
}

}  // namespace

HeaderPictures::~HeaderPictures() {
  for (HBITMAP picture : pictures_) {
    if (picture != nullptr) DeleteObject(picture);
  }
}

HBITMAP HeaderPictures::Get(int index, const std::string& name) {
  if (index < 0) return nullptr;
  if (static_cast<size_t>(index) >= pictures_.size()) pictures_.resize(index + 1, nullptr);
  if (pictures_[index] == nullptr) pictures_[index] = LoadTransparentPicture(name);
  return pictures_[index];
}

}  // namespace framework::grid
