#include "setup/dialogs/host/win32/window_screenshot.h"

#include <cstdint>
#include <fstream>
#include <utility>

namespace qex {
namespace {

// Uncompressed pixels; a negative height means rows from the top.
BITMAPINFOHEADER BitmapHeader(int width, int height, WORD bits) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biCompression = BI_RGB;
  return header;
}

BOOL CALLBACK FindPaintPending(HWND child, LPARAM pending) {
  if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
  *reinterpret_cast<bool*>(pending) = true;
  return FALSE;
}

// The window or one of its children still has a part to paint.
bool PaintPending(HWND window) {
  bool pending = GetUpdateRect(window, nullptr, FALSE) != FALSE;
  if (!pending) EnumChildWindows(window, FindPaintPending, reinterpret_cast<LPARAM>(&pending));
  return pending;
}

// Waits (five seconds at most) until the window, which may belong to another thread or process,
// has painted everything and its thread went idle twice since: an idle thread hands what it
// painted to the screen.
void WaitUntilPainted(HWND window) {
  constexpr int kIdleRounds = 2;
  const ULONGLONG deadline = GetTickCount64() + 5000;
  int idle_rounds = 0;
  while (idle_rounds < kIdleRounds && GetTickCount64() < deadline) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    DWORD_PTR ignored = 0;
    const bool answered =
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored) != 0;
    idle_rounds = answered && !PaintPending(window) ? idle_rounds + 1 : 0;
    if (idle_rounds < kIdleRounds) Sleep(10);
  }
}

}  // namespace

RgbaImage CaptureWindow(HWND window) {
  SetForegroundWindow(window);
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  WaitUntilPainted(window);
  // The client area: without a window manager (a virtual display) nobody draws the frame.
  RECT bounds{};
  GetClientRect(window, &bounds);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
  RgbaImage image;
  image.Width = bounds.right - bounds.left;
  image.Height = bounds.bottom - bounds.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, image.Width, image.Height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, image.Width, image.Height, screen, bounds.left, bounds.top, SRCCOPY);
  SelectObject(memory, old);
  // 32-bit rows from the top: blue, green, red and an unused byte.
  BITMAPINFOHEADER header = BitmapHeader(image.Width, -image.Height, 32);
  image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height * 4);
  GetDIBits(memory, bitmap, 0, image.Height, image.Pixels.data(),
            reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  for (size_t i = 0; i < image.Pixels.size(); i += 4) {
    std::swap(image.Pixels[i], image.Pixels[i + 2]);
    image.Pixels[i + 3] = 255;
  }
  return image;
}

bool SaveWindowScreenshot(HWND window, const std::string& file) {
  const RgbaImage image = CaptureWindow(window);
  // 24-bit rows from the bottom, blue, green, red, each padded to four bytes.
  const int stride = (image.Width * 3 + 3) & ~3;
  std::string pixels(static_cast<size_t>(stride) * image.Height, '\0');
  for (int y = 0; y < image.Height; ++y) {
    const uint8_t* from =
        &image.Pixels[static_cast<size_t>(image.Height - 1 - y) * image.Width * 4];
    char* to = &pixels[static_cast<size_t>(y) * stride];
    for (int x = 0; x < image.Width; ++x, from += 4, to += 3) {
      to[0] = static_cast<char>(from[2]);
      to[1] = static_cast<char>(from[1]);
      to[2] = static_cast<char>(from[0]);
    }
  }
  const BITMAPINFOHEADER header = BitmapHeader(image.Width, image.Height, 24);
  BITMAPFILEHEADER file_header{};
  file_header.bfType = 0x4D42;
  file_header.bfOffBits = sizeof(file_header) + sizeof(header);
  file_header.bfSize = file_header.bfOffBits + static_cast<DWORD>(pixels.size());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file_header), sizeof(file_header));
  out.write(reinterpret_cast<const char*>(&header), sizeof(header));
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return static_cast<bool>(out);
}

}  // namespace qex
