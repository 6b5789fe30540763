/*
 * Draws the feature pictures with GDI into a masked image list and shows the install-state menu
 * with them. FeatureImages makes the list on first use and owns it; TrackFeatureMenu borrows the
 * handle and turns each picture it needs into a menu bitmap. The menu runs until the user chooses
 * or closes it, and the command id leads back to the entry's action.
 */
#include "setup/dialogs/controls/trees/win32/win32_feature_menu.h"

#include <memory>
#include <type_traits>

#include "platform/win32/common_controls.h"

namespace qex {
namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 16;
// Pixels of this colour become transparent in the image list, so no picture may draw with it.
constexpr COLORREF kMaskColour = RGB(255, 0, 255);

struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct ObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
using GdiObject = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, ObjectDeleter>;

void Fill(HDC dc, RECT rect, COLORREF colour) {
  GdiObject brush(CreateSolidBrush(colour));
  // FillRect leaves out the right and bottom edges: a rectangle from 1 to 15 covers the columns 1
  // to 14.
  FillRect(dc, &rect, static_cast<HBRUSH>(brush.get()));
}

// A hard drive: a grey box with a green light.
void Drive(HDC dc, int left) {
  // The order matters, as each box paints over the one before: the dark box stays visible as a
  // frame one pixel wide.
  Fill(dc, {left + 1, 4, left + 15, 13}, RGB(96, 96, 96));
  Fill(dc, {left + 2, 5, left + 14, 12}, RGB(192, 192, 192));
  Fill(dc, {left + 11, 9, left + 13, 11}, RGB(0, 176, 0));
}

void Cross(HDC dc, int left) {
  GdiObject pen(CreatePen(PS_SOLID, 2, RGB(208, 0, 0)));
  const HGDIOBJ old = SelectObject(dc, pen.get());
  MoveToEx(dc, left + 3, 3, nullptr);
  LineTo(dc, left + 13, 13);
  MoveToEx(dc, left + 13, 3, nullptr);
  LineTo(dc, left + 3, 13);
  // The pen must be out of the device context before its owner deletes it at the end of the
  // function.
  SelectObject(dc, old);
}

// Small boxes beside a picture: it counts for the sub-features too.
void SubFeatures(HDC dc) {
  // These stay in the right half of the picture, from column 17 on, clear of the drive or cross in
  // the left 16 columns.
  for (int top : {3, 9}) Fill(dc, {19, top, 24, top + 4}, RGB(0, 0, 160));
  Fill(dc, {17, 4, 19, 12}, RGB(0, 0, 160));
}

void DrawImage(HDC dc, int image) {
  // A new bitmap has no defined content, so the whole area is set to the transparent colour first.
  Fill(dc, {0, 0, kWidth, kHeight}, kMaskColour);
  switch (image) {
    case kFeatureImageNotSelected:
      Drive(dc, 0);
      Cross(dc, 0);
      break;
    case kFeatureImageSelected:
    case kFeatureImageInstall:
      Drive(dc, 0);
      break;
    case kFeatureImageUnavailable:
      Cross(dc, 0);
      break;
    case kFeatureImageNotWithSubFeatures:
      Cross(dc, 0);
      SubFeatures(dc);
      break;
    case kFeatureImageInstallEntire:
      Drive(dc, 0);
      SubFeatures(dc);
      break;
    default:
      break;
  }
}

// One picture of the list on the menu's background, for a menu item.
GdiObject MenuBitmap(HIMAGELIST list, int image) {
  HDC screen = GetDC(nullptr);
  MemoryDc dc(CreateCompatibleDC(screen));
  // Made from the screen's context: a new memory context holds a monochrome bitmap, and a bitmap
  // made to match it would have no colours.
  GdiObject bitmap(CreateCompatibleBitmap(screen, kWidth, kHeight));
  ReleaseDC(nullptr, screen);
  if (!dc || !bitmap) return nullptr;
  const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
  // The menu bitmap has no mask of its own, so the menu's colour is put behind the transparent
  // parts.
  Fill(dc.get(), {0, 0, kWidth, kHeight}, GetSysColor(COLOR_MENU));
  platform::DrawImage(list, image, dc.get(), 0, 0, ILD_TRANSPARENT);
  SelectObject(dc.get(), old);
  return bitmap;
}

}  // namespace

FeatureImages::~FeatureImages() {
  if (list_ != nullptr) platform::DestroyImageList(list_);
}

HIMAGELIST FeatureImages::Get() {
  // Only a complete list is kept; after a failure the next call tries again.
  if (list_ != nullptr) return list_;
  HIMAGELIST list =
      platform::CreateImageList(kWidth, kHeight, ILC_COLOR24 | ILC_MASK, kFeatureImageCount, 0);
  if (list == nullptr) return nullptr;
  HDC screen = GetDC(nullptr);
  MemoryDc dc(CreateCompatibleDC(screen));
  // Pictures are added in the order of the kFeatureImage constants, so each constant is also the
  // index in the list.
  for (int image = 0; image < kFeatureImageCount && dc; ++image) {
    GdiObject bitmap(CreateCompatibleBitmap(screen, kWidth, kHeight));
    if (!bitmap) break;
    const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    DrawImage(dc.get(), image);
    // The bitmap is taken out of the context before it is added, as a bitmap can be selected into
    // only one context at a time.
    SelectObject(dc.get(), old);
    platform::AddMaskedImage(list, static_cast<HBITMAP>(bitmap.get()), kMaskColour);
  }
  ReleaseDC(nullptr, screen);
  // A failure on the way leaves fewer than six pictures, and such a list is given up as a whole.
  if (platform::ImageCount(list) != kFeatureImageCount) {
    platform::DestroyImageList(list);
    return nullptr;
  }
  list_ = list;
  return list_;
}

FeatureMenuAction TrackFeatureMenu(HWND owner, POINT at,
                                   const std::vector<FeatureMenuEntry>& entries, HIMAGELIST list) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return FeatureMenuAction::kNone;
  // The item bitmaps live until the menu is gone.
  std::vector<GdiObject> bitmaps;
  for (size_t i = 0; i < entries.size(); ++i) {
    const FeatureMenuEntry& entry = entries[i];
    if (entry.Action == FeatureMenuAction::kNone) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // Ids start at 1 because TrackPopupMenu returns 0 when nothing is chosen. The separator uses
    // up a number too: the last of four entries has id 4 and is found again as entries[3].
    const UINT id = static_cast<UINT>(i + 1);
    AppendMenuA(menu, MF_STRING, id, entry.Caption.c_str());
    if (list == nullptr || entry.Image < 0) continue;
    bitmaps.push_back(MenuBitmap(list, entry.Image));
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    // The menu item refers to the bitmap by its handle, which stays the same when the vector grows
    // and moves its owners.
    info.hbmpItem = static_cast<HBITMAP>(bitmaps.back().get());
    SetMenuItemInfoA(menu, id, FALSE, &info);
  }
  // With TPM_RETURNCMD the chosen id is the return value, and TPM_NONOTIFY keeps the owner window
  // from being notified of the choice.
  const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, at.x, at.y,
                                    0, owner, nullptr);
  DestroyMenu(menu);
  if (chosen <= 0 || static_cast<size_t>(chosen) > entries.size()) {
    return FeatureMenuAction::kNone;
  }
  return entries[chosen - 1].Action;
}

}  // namespace qex
