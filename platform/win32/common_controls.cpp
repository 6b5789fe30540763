/*
 * Forwards each call to a comctl32.dll function looked up by name through one shared LazyLibrary,
 * so that a missing library or function becomes a failure value instead of keeping the program
 * from starting. The wrappers share one pattern: Bound gives a pointer typed from the commctrl.h
 * declaration, and the wrapper either calls through it or answers false, null, 0 or -1. Naming a
 * function inside decltype takes only its type and so creates no import.
 */
#include "platform/win32/common_controls.h"

#include "platform/win32/lazy_library.h"

namespace platform {
namespace {

LazyLibrary& Library() {
  // Constructed on the first call and shared by the wrappers; the language runs this
  // initialization once even when several threads arrive together.
  static LazyLibrary library("comctl32.dll");
  return library;
}

// The library's function `name`, of the type its declaration in commctrl.h gives.
template <typename Function>
Function* Bound(const char* name) {
  return Library().Get<Function*>(name);
}

}  // namespace

bool InitCommonControlClasses(DWORD classes) {
  auto init = Bound<decltype(::InitCommonControlsEx)>("InitCommonControlsEx");
  // The structure's first field is its own size, which the system checks before it reads the
  // classes.
  INITCOMMONCONTROLSEX controls{sizeof(controls), classes};
  return init != nullptr && init(&controls);
}

HIMAGELIST CreateImageList(int width, int height, UINT flags, int initial, int grow) {
  auto create = Bound<decltype(::ImageList_Create)>("ImageList_Create");
  return create != nullptr ? create(width, height, flags, initial, grow) : nullptr;
}

bool DestroyImageList(HIMAGELIST list) {
  auto destroy = Bound<decltype(::ImageList_Destroy)>("ImageList_Destroy");
  return destroy != nullptr && destroy(list);
}

int AddIconImage(HIMAGELIST list, HICON icon) {
  auto replace = Bound<decltype(::ImageList_ReplaceIcon)>("ImageList_ReplaceIcon");
  // Index -1 makes ImageList_ReplaceIcon append the icon rather than overwrite an existing image.
  return replace != nullptr ? replace(list, -1, icon) : -1;
}

int AddMaskedImage(HIMAGELIST list, HBITMAP bitmap, COLORREF mask) {
  auto add = Bound<decltype(::ImageList_AddMasked)>("ImageList_AddMasked");
  return add != nullptr ? add(list, bitmap, mask) : -1;
}

bool DrawImage(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  auto draw = Bound<decltype(::ImageList_Draw)>("ImageList_Draw");
  return draw != nullptr && draw(list, index, dc, x, y, style);
}

int ImageCount(HIMAGELIST list) {
  auto count = Bound<decltype(::ImageList_GetImageCount)>("ImageList_GetImageCount");
  return count != nullptr ? count(list) : 0;
}

bool SetSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) {
  auto set = Bound<decltype(::SetWindowSubclass)>("SetWindowSubclass");
  return set != nullptr && set(window, procedure, id, data);
}

bool RemoveSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id) {
  auto remove = Bound<decltype(::RemoveWindowSubclass)>("RemoveWindowSubclass");
  return remove != nullptr && remove(window, procedure, id);
}

LRESULT DefaultSubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto next = Bound<decltype(::DefSubclassProc)>("DefSubclassProc");
  return next != nullptr ? next(window, message, wparam, lparam) : 0;
}

}  // namespace platform
