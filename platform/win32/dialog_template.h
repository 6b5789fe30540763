#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace platform {

// Builds a dialog template in memory: header, font, then each item DWORD-aligned.
class DialogTemplate {
 public:
  void Header(DWORD style, short items, short width, short height) {
    Dword(style);
    Dword(0);
    words_.push_back(static_cast<WORD>(items));
    for (short value : {short{0}, short{0}, width, height})
      words_.push_back(static_cast<WORD>(value));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the default class
    words_.push_back(0);  // the caption is set when the dialog starts
    words_.push_back(8);
    Text(L"MS Shell Dlg");
  }
  void Item(DWORD style, short x, short y, short cx, short cy, int id, WORD class_atom,
            std::wstring_view text) {
    if (words_.size() % 2) words_.push_back(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (short value : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(value));
    words_.push_back(static_cast<WORD>(id));
    words_.push_back(0xFFFF);
    words_.push_back(class_atom);
    Text(text);
    words_.push_back(0);  // no creation data
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Dword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void Text(std::wstring_view text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }
  // Allocated storage is aligned for any type, so the template starts DWORD-aligned.
  std::vector<WORD> words_;
};

}  // namespace platform
