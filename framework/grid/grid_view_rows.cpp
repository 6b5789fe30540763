#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "framework/grid/cell_values.h"
#include "framework/grid/grid_view.h"
#include "framework/grid/text_order.h"
#include "unicode/utf8.h"

// Sorting, grouping and the rows the view shows.
namespace framework::grid {

namespace {

// One sort key of each record: a number for dates, currency, numbers and durations, the rank
// of its text among the column's distinct texts (in the view's text order) for text. Null comes
// first, then values of a number column that do not read as numbers, by their text.
struct SortKey {
  std::vector<std::pair<double, int>> keys;
  bool descending = false;
};

struct RankTextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Ranks of texts in the view's text order; equal texts share a rank.
class TextRanks {
 public:
  int Add(std::string_view text) {
    auto found = index_.find(text);
    if (found != index_.end()) return found->second;
    int id = static_cast<int>(texts_.size());
    texts_.emplace_back(text);
    index_.emplace(texts_.back(), id);
    return id;
  }
  std::vector<int> Ranks(const TextOrder& order) const {
    std::vector<int> by_text(texts_.size());
    std::iota(by_text.begin(), by_text.end(), 0);
    if (order.ByLocale()) {
      // Each text in UTF-16 once, the form the locale compares.
      std::vector<std::u16string> wide;
      wide.reserve(texts_.size());
      for (const std::string& text : texts_) wide.push_back(unicode::Utf8ToUtf16(text));
      std::sort(by_text.begin(), by_text.end(), [&](int a, int b) {
        const int result = order.CompareUtf16(wide[a], wide[b]);
        return result != 0 ? result < 0 : texts_[a] < texts_[b];
      });
    } else {
      std::sort(by_text.begin(), by_text.end(),
                [&](int a, int b) { return order.Compare(texts_[a], texts_[b]) < 0; });
    }
    std::vector<int> rank(texts_.size());
    for (size_t i = 0; i < by_text.size(); ++i) rank[by_text[i]] = static_cast<int>(i);
    return rank;
  }

 private:
  std::unordered_map<std::string, int, RankTextHash, std::equal_to<>> index_;
  std::deque<std::string> texts_;  // stable addresses for the index's keys
};

constexpr double kNullSortKey = -std::numeric_limits<double>::infinity();
constexpr double kTextSortKey = std::numeric_limits<double>::lowest();

// A group's identity from its parent's, its column and its value: the number of a number
// value, the text otherwise. It stays the same while the data does, whatever the order.
uint64_t GroupIdentity(uint64_t parent, int column, const std::pair<double, int>& key,
                       const TGridView& view, int record, const TGridColumn& grouped) {
  uint64_t value;
  if (key.first == kNullSortKey) {
    value = 0x9E3779B97F4A7C15ULL;
  } else if (key.first == kTextSortKey) {
    value = std::hash<std::string>{}(view.DisplayText(record, grouped));
  } else {
    value = std::hash<double>{}(key.first);
  }
  uint64_t hash = parent * 0x100000001B3ULL ^ static_cast<uint64_t>(column + 1);
  return (hash ^ (value + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2))) *
         0xFF51AFD7ED558CCDULL;
}

SortKey MakeSortKey(const TGridView& view, const TGridColumn& column, bool descending) {
  SortKey key{std::vector<std::pair<double, int>>(view.RecordCount(), {kNullSortKey, 0}),
              descending};
  TCellFormat cell = column.CellFormat();
  TextRanks texts;
  std::vector<int> text_of(view.RecordCount(), -1);
  for (int record = 0; record < view.RecordCount(); ++record) {
    const Variant& value = view.Value(record, column);
    if (data::IsNullValue(value)) continue;
    if (column.Kind() != TValueKind::vkText) {
      if (std::optional<double> number = CellNumber(value, cell, view.Format())) {
        key.keys[record] = {*number, 0};
        continue;
      }
    }
    // A text column's display text is its text value as it is.
    text_of[record] = column.Kind() == TValueKind::vkText && value.IsText()
                          ? texts.Add(value.text())
                          : texts.Add(view.DisplayText(record, column));
  }
  std::vector<int> ranks = texts.Ranks(view.Texts());
  for (int record = 0; record < view.RecordCount(); ++record) {
    if (text_of[record] >= 0) key.keys[record] = {kTextSortKey, ranks[text_of[record]]};
  }
  return key;
}

}  // namespace

void TGridView::Rebuild() {
  record_lines_.clear();
  order_ = FilteredRecords();
  std::vector<TGridColumn*> grouped = GroupedColumns();
  std::vector<SortKey> keys;
  for (TGridColumn* column : grouped) {
    keys.push_back(
        MakeSortKey(*this, *column, column->SortOrder() == TcxDataSortOrder::soDescending));
  }
  for (TGridColumn* column : sort_columns_) {
    keys.push_back(
        MakeSortKey(*this, *column, column->SortOrder() == TcxDataSortOrder::soDescending));
  }
  if (!keys.empty()) {
    std::stable_sort(order_.begin(), order_.end(), [&keys](int a, int b) {
      for (const SortKey& key : keys) {
        const auto& x = key.keys[a];
        const auto& y = key.keys[b];
        if (x != y) return key.descending ? y < x : x < y;
      }
      return false;
    });
  }

  // Groups, each followed by its subgroups, from consecutive records with equal keys.
  groups_.clear();
  group_keys_.clear();
  struct Range {
    int first;
    int count;
    int parent;
  };
  std::vector<Range> ranges = {{0, static_cast<int>(order_.size()), -1}};
  for (size_t level = 0; level < grouped.size(); ++level) {
    const std::vector<std::pair<double, int>>& level_keys = keys[level].keys;
    const TGridColumn* by_summary = grouped[level]->GroupsSortedBySummaryOf();
    std::vector<Range> next;
    for (const Range& range : ranges) {
      const size_t siblings = groups_.size();
      int end = range.first + range.count;
      for (int first = range.first; first < end;) {
        int last = first + 1;
        while (last < end && level_keys[order_[last]] == level_keys[order_[first]]) ++last;
        TGridGroup group;
        group.column = grouped[level]->Index();
        group.level = static_cast<int>(level);
        group.parent = range.parent;
        group.first = first;
        group.count = last - first;
        uint64_t parent_key = range.parent >= 0 ? group_keys_[range.parent] : 0;
        groups_.push_back(group);
        group_keys_.push_back(GroupIdentity(parent_key, group.column, level_keys[order_[first]],
                                            *this, order_[first], *grouped[level]));
        first = last;
      }
      if (by_summary != nullptr) OrderGroupsBySummary(siblings, *grouped[level], *by_summary);
      for (size_t i = siblings; i < groups_.size(); ++i) {
        next.push_back({groups_[i].first, groups_[i].count, static_cast<int>(i)});
      }
    }
    ranges = std::move(next);
  }
  BuildRows();
}

void TGridView::BuildRows() {
  display_rows_.clear();
  rows_.clear();
  record_row_.assign(records_.size(), -1);
  display_rows_.reserve(records_.size() + 2 * groups_.size());
  rows_.reserve(records_.size() + groups_.size());
  for (size_t i = 0; i < groups_.size(); ++i) {
    groups_[i].expanded = groups_always_expanded_ || expanded_.contains(group_keys_[i]);
  }
  auto add_row = [this](TGridRow row) {
    rows_.push_back(static_cast<int>(display_rows_.size()));
    if (row.kind == TGridRowKind::rkData) record_row_[row.record] = RowCount() - 1;
    display_rows_.push_back(row);
  };
  int levels = GroupedColumnCount();
  // Groups are stored parent first, so the children of a group follow it; a group's content
  // ends where the next group of its level or above begins.
  std::vector<std::vector<int>> children(groups_.size());
  std::vector<int> top;
  for (size_t i = 0; i < groups_.size(); ++i) {
    (groups_[i].parent >= 0 ? children[groups_[i].parent] : top).push_back(static_cast<int>(i));
  }
  auto emit = [&](auto& self, int group) -> void {
    const TGridGroup& g = groups_[group];
    add_row({TGridRowKind::rkGroup, g.level, order_[g.first], group});
    if (g.expanded) {
      if (g.level + 1 < levels) {
        for (int child : children[group]) self(self, child);
      } else {
        for (int i = g.first; i < g.first + g.count; ++i) {
          add_row({TGridRowKind::rkData, levels, order_[i], -1});
        }
      }
    }
    bool footer = group_footers_ == TcxGridGroupFootersMode::gfAlwaysVisible ||
                  (group_footers_ == TcxGridGroupFootersMode::gfVisibleWhenExpanded && g.expanded);
    if (footer) display_rows_.push_back({TGridRowKind::rkGroupFooter, g.level, -1, group});
  };
  if (levels == 0) {
    for (int record : order_) add_row({TGridRowKind::rkData, 0, record, -1});
  } else {
    for (int group : top) emit(emit, group);
  }

  // The focus stays on its record, or on the group row that now hides it, or on its group.
  int row = -1;
  if (focused_record_ >= 0 && focused_record_ < RecordCount()) {
    row = record_row_[focused_record_];
    if (row < 0) {
      // The innermost shown group row that holds the record.
      for (int r = 0; r < RowCount(); ++r) {
        const TGridRow& shown = Row(r);
        if (shown.kind != TGridRowKind::rkGroup) continue;
        const TGridGroup& g = groups_[shown.group];
        for (int i = g.first; i < g.first + g.count; ++i) {
          if (order_[i] == focused_record_) {
            row = r;
            break;
          }
        }
      }
    }
  } else if (focused_group_key_) {
    for (int r = 0; r < RowCount() && row < 0; ++r) {
      const TGridRow& shown = Row(r);
      if (shown.kind == TGridRowKind::rkGroup && group_keys_[shown.group] == focused_group_key_) {
        row = r;
      }
    }
  }
  if (row < 0 && RowCount() > 0) row = std::clamp(focused_row_, 0, RowCount() - 1);
  focused_row_ = row;
  if (row >= 0 && Row(row).kind == TGridRowKind::rkGroup) {
    focused_group_key_ = group_keys_[Row(row).group];
    focused_record_ = -1;
  } else if (row >= 0) {
    focused_record_ = Row(row).record;
    focused_group_key_.reset();
  }
  Notify();
}

const Variant& TGridView::GroupValue(int group) const {
  const TGridGroup& g = groups_.at(group);
  return Value(order_[g.first], Column(g.column));
}

std::string TGridView::GroupText(int group) const {
  const TGridGroup& g = groups_.at(group);
  return DisplayText(order_[g.first], Column(g.column));
}

int TGridView::RowOfRecord(int record) const {
  return record >= 0 && record < static_cast<int>(record_row_.size()) ? record_row_[record] : -1;
}

void TGridView::RowsChanged() {
  if (Updating()) {
    changed_in_update_ = true;
  } else {
    BuildRows();
  }
}

void TGridView::SetExpanded(int group, bool expanded) {
  if (group < 0 || group >= static_cast<int>(groups_.size())) return;
  if (expanded) {
    expanded_.insert(group_keys_[group]);
  } else {
    expanded_.erase(group_keys_[group]);
  }
  RowsChanged();
}

void TGridView::ExpandAll() {
  expanded_.insert(group_keys_.begin(), group_keys_.end());
  RowsChanged();
}

void TGridView::CollapseAll() {
  expanded_.clear();
  RowsChanged();
}

}  // namespace framework::grid
