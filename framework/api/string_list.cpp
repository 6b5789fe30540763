/*
 * Keeps lines as UTF-8 and allocates a BSTR only when one is read through the interface.
 */
#include "framework/api/string_list.h"

#include "framework/api/com_support.h"

namespace framework {

int32_t TVqStringList::GetCount() { return static_cast<int32_t>(lines_.size()); }

HRESULT TVqStringList::GetString(int32_t index, BSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  // The index is checked inside SafeCall because the check throws; `text` then still holds the
  // null stored above.
  return SafeCall([&] {
    if (index < 0 || static_cast<size_t>(index) >= lines_.size()) {
      throw VqError("List index out of bounds (" + std::to_string(index) + ")");
    }
    *text = AllocBstr(lines_[static_cast<size_t>(index)]);
  });
}

// `index` may equal the line count, which appends; a larger one is undefined.
void TVqStringList::Insert(size_t index, std::string line) {
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

void TVqStringList::Truncate(size_t count) {
  // Without the test, resize would pad a shorter list with empty lines.
  if (lines_.size() > count) lines_.resize(count);
}

}  // namespace framework
