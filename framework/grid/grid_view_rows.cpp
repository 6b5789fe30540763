#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "framework/api/polish_text.h"
#include "framework/grid/cell_values.h"
#include "framework/grid/grid_view.h"

// Sorting, grouping and the rows the view shows.
namespace framework::grid {

namespace {

TCellFormat ColumnCellFormat(const TGridColumn& column) {
  return {column.Kind(), column.DurationDayDigits(), column.DurationPrecision()};
}

// One sort key of each record: a number for dates, currency, numbers and durations, the rank
// of its text among the column's distinct texts (in the Polish order) for text; Null first.
struct SortKey {
  std::vector<double> keys;
  bool descending = false;
};

SortKey MakeSortKey(const TGridView& view, const TGridColumn& column, bool descending) {
  SortKey key{std::vector<double>(view.RecordCount()), descending};
  constexpr double kNullKey = -std::numeric_limits<double>::infinity();
  if (column.Kind() == TValueKind::vkText) {
    std::unordered_map<std::string, int> ranks;
    std::vector<int> text_of(view.RecordCount());
    std::vector<std::string> texts;
    for (int record = 0; record < view.RecordCount(); ++record) {
      auto [it, added] =
          ranks.try_emplace(view.DisplayText(record, column), static_cast<int>(texts.size()));
      if (added) texts.push_back(it->first);
      text_of[record] = it->second;
    }
    std::vector<int> by_text(texts.size());
    std::iota(by_text.begin(), by_text.end(), 0);
    std::sort(by_text.begin(), by_text.end(), [&texts](int a, int b) {
      return PolishCompare(texts[a], texts[b]) < 0;
    });
    std::vector<double> rank(texts.size());
    for (size_t i = 0; i < by_text.size(); ++i) rank[by_text[i]] = static_cast<double>(i);
    for (int record = 0; record < view.RecordCount(); ++record) {
      key.keys[record] = data::IsNullValue(view.Value(record, column)) ? kNullKey
                                                                        : rank[text_of[record]];
    }
    return key;
  }
  TCellFormat cell = ColumnCellFormat(column);
  for (int record = 0; record < view.RecordCount(); ++record) {
    key.keys[record] = CellNumber(view.Value(record, column), cell, view.Format()).value_or(kNullKey);
  }
  return key;
}

}  // namespace

void TGridView::Rebuild() {
  order_.resize(records_.size());
  std::iota(order_.begin(), order_.end(), 0);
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
        double x = key.keys[a];
        double y = key.keys[b];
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
    const std::vector<double>& level_keys = keys[level].keys;
    std::vector<Range> next;
    for (const Range& range : ranges) {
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
        std::string parent_key = range.parent >= 0 ? group_keys_[range.parent] : std::string();
        groups_.push_back(group);
        group_keys_.push_back(parent_key + '\x1f' + std::to_string(group.column) + '\x1e' +
                              DisplayText(order_[first], *grouped[level]));
        next.push_back({first, last - first, static_cast<int>(groups_.size()) - 1});
        first = last;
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
  } else if (!focused_group_key_.empty()) {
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
  } else if (row >= 0) {
    focused_record_ = Row(row).record;
    focused_group_key_.clear();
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

void TGridView::SetExpanded(int group, bool expanded) {
  if (group < 0 || group >= static_cast<int>(groups_.size())) return;
  if (expanded) {
    expanded_.insert(group_keys_[group]);
  } else {
    expanded_.erase(group_keys_[group]);
  }
  if (Updating()) {
    changed_in_update_ = true;
  } else {
    BuildRows();
  }
}

void TGridView::ExpandAll() {
  expanded_.insert(group_keys_.begin(), group_keys_.end());
  if (Updating()) {
    changed_in_update_ = true;
  } else {
    BuildRows();
  }
}

void TGridView::CollapseAll() {
  expanded_.clear();
  if (Updating()) {
    changed_in_update_ = true;
  } else {
    BuildRows();
  }
}

}  // namespace framework::grid
