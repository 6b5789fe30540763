/*
 * Lays out the group-by box's buttons from left to right and turns a drop position into a group
 * index. GroupByBoxLayout has the captions measured and pairs each column with the rectangle at
 * the same index; the drop index is counted over those pairs.
 */
#include "framework/grid/win32/group_by_box.h"

#include <string>

#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

constexpr int kGroupByBoxMargin = 6;
constexpr int kGroupByBoxGap = 4;
constexpr int kGroupByBoxItemInset = 4;

}  // namespace

std::vector<RECT> GroupByBoxButtons(HDC dc, const RECT& bounds,
                                    const std::vector<std::string>& captions) {
  std::vector<RECT> buttons;
  int left = bounds.left + kGroupByBoxMargin;
  for (const std::string& text : captions) {
    const std::wstring caption = platform::ToWide(text, CP_UTF8);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    // With bounds.left 0 and a caption 50 pixels wide, the box runs from 6 to 68 and the next one
    // starts at 72.
    const RECT box{left, bounds.top + kGroupByBoxItemInset, left + size.cx + 2 * kGroupByBoxMargin,
                   bounds.bottom - kGroupByBoxItemInset};
    buttons.push_back(box);
    left = box.right + kGroupByBoxGap;
  }
  return buttons;
}

std::vector<GroupByBoxItem> GroupByBoxLayout(HDC dc, const RECT& bounds, const TGridView& view) {
  const std::vector<TGridColumn*> columns = view.GroupedColumns();
  std::vector<std::string> captions;
  for (const TGridColumn* column : columns) captions.push_back(column->Caption());
  const std::vector<RECT> buttons = GroupByBoxButtons(dc, bounds, captions);
  std::vector<GroupByBoxItem> items;
  for (size_t i = 0; i < columns.size(); ++i) items.push_back({columns[i], buttons[i]});
  return items;
}

int GroupByBoxDropIndex(const std::vector<GroupByBoxItem>& items, const TGridColumn* dragged,
                        int x) {
  int index = 0;
  for (const GroupByBoxItem& item : items) {
    // For buttons at 6-68 and 72-134 the middles are 37 and 103, so x = 80 gives 1, or 0 when the
    // first is the one dragged.
    if (item.column != dragged && (item.bounds.left + item.bounds.right) / 2 < x) ++index;
  }
  return index;
}

}  // namespace framework::grid
