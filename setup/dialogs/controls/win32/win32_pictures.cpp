/*
 * Recognises a picture file by its first bytes and turns it into a GDI bitmap that the caller
 * owns. A PNG is decoded and blended pixel by pixel into a new 32-bit bitmap, while BMP and JPEG
 * files go through a memory stream to the OLE picture loader. Failed system calls on either path
 * end in an empty bitmap.
 */
#include "setup/dialogs/controls/win32/win32_pictures.h"

#include <ocidl.h>
#include <olectl.h>

#include "platform/win32/com_pointer.h"
#include "setup/dialogs/forms/png_image.h"

namespace qex {

namespace {

bool IsBitmapFile(std::string_view bytes) { return bytes.starts_with("BM"); }
bool IsJpegFile(std::string_view bytes) { return bytes.starts_with("\xFF\xD8"); }

bool Recognised(std::string_view bytes) {
  return IsPng(bytes) || IsBitmapFile(bytes) || IsJpegFile(bytes);
}

GdiBitmap FromPng(std::string_view file, COLORREF background) {
  const RgbaImage image = DecodePng(file);
  void* bits = nullptr;
  GdiBitmap bitmap = TopDownBitmap(image.Width, image.Height, &bits);
  if (!bitmap || bits == nullptr) return GdiBitmap();
  auto* out = static_cast<uint8_t*>(bits);
  const int back[3] = {GetBValue(background), GetGValue(background), GetRValue(background)};
  // Rows of 32-bit pixels need no padding and both images run from the top down, so one index
  // serves both.
  for (size_t i = 0; i < image.Pixels.size() / 4; ++i) {
    const uint8_t* in = &image.Pixels[i * 4];
    const int alpha = in[3];
    // Blue, green, red: each blended onto the background by the pixel's alpha.
    for (int channel = 0; channel < 3; ++channel) {
      // The source is in red, green, blue order, hence 2 - channel. A value of 200 at alpha 128
      // over a background of 100 gives 38300 / 255 = 150.
      const int value = in[2 - channel];
      out[i * 4 + channel] =
          static_cast<uint8_t>((value * alpha + back[channel] * (255 - alpha)) / 255);
    }
    out[i * 4 + 3] = 255;
  }
  return bitmap;
}

GdiBitmap FromSystemLoader(std::string_view file) {
  // CreateStreamOnHGlobal needs movable memory.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, file.size());
  if (memory == nullptr) return GdiBitmap();
  void* data = GlobalLock(memory);
  if (data == nullptr) {
    GlobalFree(memory);
    return GdiBitmap();
  }
  memcpy(data, file.data(), file.size());
  GlobalUnlock(memory);
  platform::ComPointer<IStream> stream;
  // TRUE hands the memory to the stream, which frees it on its last release; only when this call
  // fails must it be freed here.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.put()))) {
    GlobalFree(memory);
    return GdiBitmap();
  }
  platform::ComPointer<IPicture> picture;
  if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(file.size()), FALSE, IID_IPicture,
                            reinterpret_cast<void**>(picture.put())))) {
    return GdiBitmap();
  }
  OLE_HANDLE handle = 0;
  short type = 0;
  // The loader also reads icons and metafiles, whose handles CopyImage could not copy as a bitmap.
  if (FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP ||
      FAILED(picture->get_Handle(&handle))) {
    return GdiBitmap();
  }
  // The picture owns its bitmap; the copy is ours.
  return GdiBitmap(
      static_cast<HBITMAP>(CopyImage(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(handle)),
                                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

}  // namespace

GdiBitmap TopDownBitmap(int width, int height, void** bits) {
  *bits = nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first in memory.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return GdiBitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

std::string_view PictureFileBytes(std::string_view stored) {
  if (Recognised(stored)) return stored;
  // The size check keeps substr from throwing on shorter data.
  if (stored.size() > 4 && Recognised(stored.substr(4))) return stored.substr(4);
  return {};
}

GdiBitmap LoadPictureBitmap(std::string_view file, COLORREF background) {
  if (IsPng(file)) return FromPng(file, background);
  if (IsBitmapFile(file) || IsJpegFile(file)) return FromSystemLoader(file);
  return GdiBitmap();
}

}  // namespace qex
