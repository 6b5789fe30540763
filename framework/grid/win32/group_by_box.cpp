#include "framework/grid/win32/group_by_box.h"

#include <string>

#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

constexpr int kGroupByBoxMargin = 6;
constexpr int kGroupByBoxGap = 4;
constexpr int kGroupByBoxItemInset = 4;

}  // namespace

std::vector<GroupByBoxItem> GroupByBoxLayout(HDC dc, const RECT& bounds, const TGridView& view) {
  std::vector<GroupByBoxItem> items;
  int left = bounds.left + kGroupByBoxMargin;
  for (TGridColumn* column : view.GroupedColumns()) {
    const std::wstring caption = platform::ToWide(column->Caption(), CP_UTF8);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    const RECT box{left, bounds.top + kGroupByBoxItemInset, left + size.cx + 2 * kGroupByBoxMargin,
                   bounds.bottom - kGroupByBoxItemInset};
    items.push_back({column, box});
    left = box.right + kGroupByBoxGap;
  }
  return items;
}

int GroupByBoxDropIndex(const std::vector<GroupByBoxItem>& items, const TGridColumn* dragged,
                        int x) {
  int index = 0;
  for (const GroupByBoxItem& item : items) {
    if (item.column != dragged && (item.bounds.left + item.bounds.right) / 2 < x) ++index;
  }
  return index;
}

}  // namespace framework::grid
