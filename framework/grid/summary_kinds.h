#pragma once

#include <array>

#include "framework/grid/grid_types.h"

// Which summaries a column's values allow; the footer menu offers the others disabled.
namespace framework::grid {

// The summary kinds in the order the footer menu lists them.
inline constexpr std::array<TcxSummaryKind, 6> kSummaryKinds = {
    TcxSummaryKind::skNone, TcxSummaryKind::skSum,   TcxSummaryKind::skMin,
    TcxSummaryKind::skMax,  TcxSummaryKind::skCount, TcxSummaryKind::skAverage};

// None, count, minimum and maximum suit every column (texts in the view's text order); a sum and an
// average only numbers: currency, numbers and durations, not texts and not dates.
bool SummaryKindApplies(TValueKind values, TcxSummaryKind kind);

}  // namespace framework::grid
