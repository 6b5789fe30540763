#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/dataset/variant_convert.h"
#include "framework/grid/cell_values.h"
#include "framework/grid/grid_view.h"

// Groups in the order of a group summary instead of their values.
namespace framework::grid {

namespace {

// A group summary as it sorts: Null first, then texts (a text column's minimum or maximum, or
// a value that does not read as a number) in the view's text order, then numbers.
struct SummarySortKey {
  int rank = 0;  // 0 Null, 1 text, 2 number
  double number = 0;
  std::string text;
};

SummarySortKey MakeSummarySortKey(const Variant& value, const TGridColumn& by, TcxSummaryKind kind,
                                  const data::FormatSettings& format) {
  if (data::IsNullValue(value)) return {};
  // Counts, sums and averages are numbers; a minimum or maximum is a value of the column.
  if (kind != TcxSummaryKind::skMin && kind != TcxSummaryKind::skMax) {
    return {2, static_cast<double>(value.ToNumber()), {}};
  }
  if (by.Kind() != TValueKind::vkText) {
    if (std::optional<double> number = CellNumber(value, by.CellFormat(), format)) {
      return {2, *number, {}};
    }
  }
  return {1, 0, CellText(value, by.CellFormat(), format)};
}

int CompareSummarySortKeys(const SummarySortKey& a, const SummarySortKey& b,
                           const TextOrder& texts) {
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  if (a.rank == 2) return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
  return a.rank == 1 ? texts.Compare(a.text, b.text) : 0;
}

}  // namespace

void TGridView::OrderGroupsBySummary(size_t first_group, const TGridColumn& grouped,
                                     const TGridColumn& by) {
  const size_t count = groups_.size() - first_group;
  if (count < 2) return;
  // Over every record of the group, whatever is selected: the order stays while the user
  // selects rows.
  std::vector<SummarySortKey> keys;
  keys.reserve(count);
  for (size_t i = first_group; i < groups_.size(); ++i) {
    const TGridGroup& group = groups_[i];
    const std::vector<int> records(order_.begin() + group.first,
                                   order_.begin() + group.first + group.count);
    keys.push_back(MakeSummarySortKey(Summarize(records, by, by.GroupSummaryKind()), by,
                                      by.GroupSummaryKind(), format_));
  }
  std::vector<size_t> places(count);
  std::iota(places.begin(), places.end(), 0);
  const bool descending = grouped.SortOrder() == TcxDataSortOrder::soDescending;
  std::stable_sort(places.begin(), places.end(), [&](size_t a, size_t b) {
    const int order = CompareSummarySortKeys(keys[a], keys[b], text_order_);
    return descending ? order > 0 : order < 0;
  });

  // The groups' records one after another in the new order, from where the first began.
  const std::vector<TGridGroup> groups(groups_.begin() + first_group, groups_.end());
  const std::vector<uint64_t> identities(group_keys_.begin() + first_group, group_keys_.end());
  const std::vector<int> records(order_.begin() + groups.front().first,
                                 order_.begin() + groups.back().first + groups.back().count);
  int next = groups.front().first;
  for (size_t i = 0; i < count; ++i) {
    TGridGroup group = groups[places[i]];
    std::copy_n(records.begin() + (group.first - groups.front().first), group.count,
                order_.begin() + next);
    group.first = next;
    next += group.count;
    groups_[first_group + i] = group;
    group_keys_[first_group + i] = identities[places[i]];
  }
}

}  // namespace framework::grid
