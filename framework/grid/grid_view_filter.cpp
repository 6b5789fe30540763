#include <cmath>
#include <numeric>
#include <optional>
#include <string>

#include "framework/data/dataset/variant_convert.h"
#include "framework/grid/cell_values.h"
#include "framework/grid/grid_filter.h"
#include "framework/grid/grid_view.h"
#include "framework/grid/view_search.h"

// The view's filter and filter row: which records pass.
namespace framework::grid {

bool FilterOperatorTakesValue(TcxFilterOperator op) {
  return op != TcxFilterOperator::foBlank && op != TcxFilterOperator::foNonBlank;
}

namespace {

// A condition made ready for many records: its value read once in the column's kind.
struct FilterTest {
  const TGridColumn* column = nullptr;
  TcxFilterOperator op = TcxFilterOperator::foEqual;
  std::optional<double> number;  // the value's number (columns of other kinds than text)
  std::string text;              // the value as shown; upper-cased for foLike
};

bool IsBlankFilterValue(const Variant& value) {
  return data::IsNullValue(value) || (value.IsText() && value.text().empty());
}

FilterTest MakeFilterTest(const TGridView& view, const TGridFilterCondition& condition) {
  FilterTest test{condition.column, condition.op, std::nullopt, {}};
  const TCellFormat cell = condition.column->CellFormat();
  if (FilterOperatorTakesValue(condition.op) && IsBlankFilterValue(condition.value)) {
    // "Equals nothing" finds the blank cells, "differs from nothing" the others.
    if (test.op == TcxFilterOperator::foEqual) test.op = TcxFilterOperator::foBlank;
    if (test.op == TcxFilterOperator::foNotEqual) test.op = TcxFilterOperator::foNonBlank;
    return test;
  }
  if (condition.column->Kind() != TValueKind::vkText) {
    test.number = CellNumber(condition.value, cell, view.Format());
  }
  test.text = condition.value.IsText() && !test.number
                  ? condition.value.text()
                  : CellText(condition.value, cell, view.Format());
  if (test.op == TcxFilterOperator::foLike) test.text = view.Texts().UpperCase(test.text);
  return test;
}

// Currency is compared to the hundredth of its smallest unit, so that a typed "10,50" equals a
// stored 10.5 whatever the binary rounding.
int CompareFilterNumbers(double cell, double value, TValueKind kind) {
  if (kind == TValueKind::vkCurrency) {
    const long long a = std::llround(cell * 10000);
    const long long b = std::llround(value * 10000);
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  return cell < value ? -1 : (cell > value ? 1 : 0);
}

bool PassesFilterTest(const TGridView& view, int record, const FilterTest& test) {
  const Variant& value = view.Value(record, *test.column);
  const bool text_column = test.column->Kind() == TValueKind::vkText;
  // Only Null and the empty text show nothing; the text is made only where it is compared.
  const bool blank = IsBlankFilterValue(value);
  // A text column's text is its value as it is; other kinds show their value's text.
  auto shown = [&] {
    return text_column && value.IsText() ? value.text() : view.DisplayText(record, *test.column);
  };
  switch (test.op) {
    case TcxFilterOperator::foBlank:
      return blank;
    case TcxFilterOperator::foNonBlank:
      return !blank;
    case TcxFilterOperator::foLike:
      return !blank && MatchesSearchPattern(view.Texts().UpperCase(shown()), test.text);
    default:
      break;
  }
  if (blank) return test.op == TcxFilterOperator::foNotEqual;
  // As the view sorts: a value of another kind than text that does not read comes before the
  // values that do; texts, and such values among themselves, in the grid's text order.
  std::optional<double> number;
  if (!text_column) number = CellNumber(value, test.column->CellFormat(), view.Format());
  int order = 0;
  if (number && test.number) {
    order = CompareFilterNumbers(*number, *test.number, test.column->Kind());
  } else if (number || test.number) {
    order = number ? 1 : -1;
  } else {
    order = view.Texts().Compare(shown(), test.text);
  }
  switch (test.op) {
    case TcxFilterOperator::foEqual:
      return order == 0;
    case TcxFilterOperator::foNotEqual:
      return order != 0;
    case TcxFilterOperator::foLess:
      return order < 0;
    case TcxFilterOperator::foLessEqual:
      return order <= 0;
    case TcxFilterOperator::foGreater:
      return order > 0;
    case TcxFilterOperator::foGreaterEqual:
      return order >= 0;
    default:
      return false;
  }
}

struct FilterTests {
  std::vector<FilterTest> joined;  // the filter's conditions
  bool any = false;                // joined by OR
  std::vector<FilterTest> row;     // the filter row's, all of which must pass

  bool Empty() const { return joined.empty() && row.empty(); }
  bool Passes(const TGridView& view, int record) const {
    for (const FilterTest& test : row) {
      if (!PassesFilterTest(view, record, test)) return false;
    }
    if (joined.empty()) return true;
    for (const FilterTest& test : joined) {
      if (PassesFilterTest(view, record, test) == any) return any;
    }
    return !any;
  }
};

FilterTests MakeFilterTests(const TGridView& view, const TGridFilter& filter,
                            const std::vector<TGridFilterCondition>& row) {
  FilterTests tests;
  tests.any = filter.bool_operator == TcxFilterBoolOperator::fboOr;
  for (const TGridFilterCondition& condition : filter.conditions) {
    tests.joined.push_back(MakeFilterTest(view, condition));
  }
  for (const TGridFilterCondition& condition : row) {
    tests.row.push_back(MakeFilterTest(view, condition));
  }
  return tests;
}

}  // namespace

void TGridView::SetFilter(TGridFilter filter) {
  std::erase_if(filter.conditions, [](const TGridFilterCondition& condition) {
    return condition.column == nullptr || !condition.column->CanFilter();
  });
  filter_ = std::move(filter);
  Changed();
}

bool TGridView::RecordPassesFilter(int record) const {
  if (record < 0 || record >= RecordCount()) return false;
  return MakeFilterTests(*this, filter_, filter_row_).Passes(*this, record);
}

std::vector<int> TGridView::FilteredRecords() const {
  std::vector<int> records;
  const FilterTests tests = MakeFilterTests(*this, filter_, filter_row_);
  if (tests.Empty()) {
    records.resize(records_.size());
    std::iota(records.begin(), records.end(), 0);
    return records;
  }
  records.reserve(records_.size());
  for (int record = 0; record < RecordCount(); ++record) {
    if (tests.Passes(*this, record)) records.push_back(record);
  }
  return records;
}

void TGridView::SetFilterRowVisible(bool value) {
  filter_row_visible_ = value;
  Notify();
}

Variant TGridView::FilterRowValue(const TGridColumn& column) const {
  for (const TGridFilterCondition& condition : filter_row_) {
    if (condition.column == &column) return condition.value;
  }
  return Variant::Null();
}

bool TGridView::SetFilterRowValue(TGridColumn& column, const Variant& value) {
  if (!column.CanFilter()) return false;
  std::erase_if(filter_row_, [&column](const TGridFilterCondition& condition) {
    return condition.column == &column;
  });
  if (!IsBlankFilterValue(value)) {
    filter_row_.push_back({&column,
                           column.Kind() == TValueKind::vkText ? TcxFilterOperator::foLike
                                                               : TcxFilterOperator::foEqual,
                           value});
  }
  Changed();
  return true;
}

}  // namespace framework::grid
