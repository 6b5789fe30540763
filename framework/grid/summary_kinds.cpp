/*
 * Tests the kind first, so only sums and averages depend on the column's values.
 */
#include "framework/grid/summary_kinds.h"

namespace framework::grid {

bool SummaryKindApplies(TValueKind values, TcxSummaryKind kind) {
  if (kind != TcxSummaryKind::skSum && kind != TcxSummaryKind::skAverage) return true;
  return values == TValueKind::vkCurrency || values == TValueKind::vkNumber ||
         values == TValueKind::vkDuration;
}

}  // namespace framework::grid
