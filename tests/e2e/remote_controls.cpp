/*
 * Reads texts and bounds from controls that belong to another process. For tree and list views, a
 * structure is built here, copied into a RemoteBlock in the control's process, and the message is
 * sent with the address valid there; the answer is then copied back. Edit, list box and combo box
 * texts need no such block, because the system carries their buffers across. When a block cannot
 * be made, the result is empty rather than an error.
 */
#include "tests/e2e/remote_controls.h"

#include <commctrl.h>

#include <algorithm>

namespace qex::e2e {
namespace {

constexpr size_t kTextSize = 512;

// The length -1 makes the size include the terminating zero, so "OK" needs 3 bytes; returning
// through c_str() drops that zero again. A failed conversion gives size 0, and the one-byte
// minimum then yields an empty string.
std::string Narrow(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(std::max(size, 1)), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
  return narrow.c_str();
}

// A block of memory in the process that owns a window; freed when destroyed.
class RemoteBlock {
 public:
  // If the process cannot be opened or the allocation fails, address_ stays null. Callers must
  // check ok() before using at(), Write() or Read().
  RemoteBlock(HWND window, size_t size) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    process_ =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    if (process_ != nullptr) {
      address_ = static_cast<char*>(
          VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  ~RemoteBlock() {
    // Freeing needs the process handle, so it comes before CloseHandle; MEM_RELEASE requires the
    // size 0.
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }

  bool ok() const { return address_ != nullptr; }
  // The address is meaningful in the other process and must not be dereferenced here.
  char* at(size_t offset) const { return address_ + offset; }
  void Write(size_t offset, const void* bytes, size_t size) {
    WriteProcessMemory(process_, address_ + offset, bytes, size, nullptr);
  }
  void Read(size_t offset, void* bytes, size_t size) {
    ReadProcessMemory(process_, address_ + offset, bytes, size, nullptr);
  }
  std::string Text(size_t offset) {
    char text[kTextSize] = {};
    // Reading 511 of 512 bytes keeps the last local zero, so the text is terminated whatever the
    // block holds.
    Read(offset, text, kTextSize - 1);
    return text;
  }

 private:
  HANDLE process_ = nullptr;
  char* address_ = nullptr;
};

// The texts of a list's or combo's items through the wide messages, which the system copies
// between processes whole.
std::vector<std::string> ItemTexts(HWND window, UINT count_message, UINT length_message,
                                   UINT text_message) {
  std::vector<std::string> texts;
  // An error answer of -1 skips the loop and gives an empty list.
  const LRESULT count = SendMessageW(window, count_message, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The length messages do not count the terminating zero that the text message writes, hence
    // the extra element.
    std::wstring text(static_cast<size_t>(SendMessageW(window, length_message, i, 0)) + 1, L'\0');
    SendMessageW(window, text_message, i, reinterpret_cast<LPARAM>(text.data()));
    texts.push_back(Narrow(text.c_str()));
  }
  return texts;
}

}  // namespace

std::string SelectedTreeText(HWND tree) {
  auto* selected = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  RemoteBlock block(tree, sizeof(TVITEMA) + kTextSize);
  if (selected == nullptr || !block.ok()) return "";
  TVITEMA item{};
  item.mask = TVIF_TEXT;
  item.hItem = selected;
  // The text buffer lies directly behind the structure in the same block, so pszText must be the
  // remote address.
  item.pszText = block.at(sizeof item);
  item.cchTextMax = kTextSize;
  block.Write(0, &item, sizeof item);
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(block.at(0)));
  return block.Text(sizeof item);
}

std::vector<std::string> ListViewTexts(HWND list) {
  std::vector<std::string> texts;
  RemoteBlock block(list, sizeof(LVITEMA) + kTextSize);
  if (!block.ok()) return texts;
  const LRESULT count = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LVITEMA item{};
    item.pszText = block.at(sizeof item);
    item.cchTextMax = kTextSize;
    block.Write(0, &item, sizeof item);
    const char nothing = 0;
    // Empties the buffer, so an item for which the control writes nothing does not repeat the
    // previous item's text.
    block.Write(sizeof item, &nothing, 1);
    SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(block.at(0)));
    texts.push_back(block.Text(sizeof item));
  }
  return texts;
}

RECT ListViewItemRect(HWND list, int item) {
  // The message takes the wanted part of the item in the left field and overwrites the whole
  // rectangle with the answer.
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  RemoteBlock block(list, sizeof bounds);
  if (!block.ok()) return {};
  block.Write(0, &bounds, sizeof bounds);
  SendMessageA(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(block.at(0)));
  block.Read(0, &bounds, sizeof bounds);
  return bounds;
}

PageChild ChildAt(HWND page, int x, int y) {
  PageChild child;
  child.window = ChildWindowFromPointEx(page, {x, y}, CWP_SKIPINVISIBLE);
  // A point over no child gives the page itself, and one outside the page gives null; both answer
  // an empty PageChild.
  if (child.window == nullptr || child.window == page) return {};
  GetWindowRect(child.window, &child.bounds);
  // The rectangle is converted from screen to page coordinates as two points, its top left and
  // bottom right corners.
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&child.bounds), 2);
  char name[64] = {};
  GetClassNameA(child.window, name, sizeof name);
  child.window_class = name;
  return child;
}

std::string ControlText(HWND control) {
  wchar_t text[kTextSize] = {};
  SendMessageW(control, WM_GETTEXT, kTextSize, reinterpret_cast<LPARAM>(text));
  return Narrow(text);
}

std::vector<std::string> ListBoxTexts(HWND list) {
  return ItemTexts(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

std::vector<std::string> ComboBoxTexts(HWND combo) {
  return ItemTexts(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

}  // namespace qex::e2e
