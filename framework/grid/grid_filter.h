#pragma once

#include <string_view>
#include <vector>

#include "framework/api/variant.h"

// A grid view's filter: conditions on columns, each an operator and a value, joined by AND or
// OR. Values are compared by the column's kind: dates, currency, numbers and durations by
// value, texts in the grid's text order.
namespace framework::grid {

class TGridColumn;

// `foLike` matches the cell's text to a pattern in which `%` stands for any run of characters,
// ignoring case; `foBlank` and `foNonBlank` take no value.
enum class TcxFilterOperator {
  foEqual,
  foNotEqual,
  foLess,
  foLessEqual,
  foGreater,
  foGreaterEqual,
  foLike,
  foBlank,
  foNonBlank,
};

enum class TcxFilterBoolOperator { fboAnd, fboOr };

// A value given as text is read in the column's kind (a date in the view's date format, a
// duration in its mask); an empty or Null value makes `foEqual` a test for blank cells and
// `foNotEqual` one for filled cells, and the other comparisons match nothing.
struct TGridFilterCondition {
  TGridColumn* column = nullptr;
  TcxFilterOperator op = TcxFilterOperator::foEqual;
  Variant value;
};

struct TGridFilter {
  TcxFilterBoolOperator bool_operator = TcxFilterBoolOperator::fboAnd;
  std::vector<TGridFilterCondition> conditions;
};

// Whether the operator compares the cell with a value (all but the blank tests).
bool FilterOperatorTakesValue(TcxFilterOperator op);

}  // namespace framework::grid
