#include "framework/grid/popup_menu_texts.h"

#include <array>
#include <string>

namespace framework::grid {

namespace {

// In the order the product registers them.
constexpr const TResString* kGridPopupMenuResStrings[] = {
    &cxSGridNone,
    &cxSGridSortColumnAsc,
    &cxSGridSortColumnDesc,
    &cxSGridClearSorting,
    &cxSGridGroupByThisField,
    &cxSGridRemoveThisGroupItem,
    &cxSGridGroupByBox,
    &cxSGridAlignmentSubMenu,
    &cxSGridAlignLeft,
    &cxSGridAlignRight,
    &cxSGridAlignCenter,
    &cxSGridRemoveColumn,
    &cxSGridFieldChooser,
    &cxSGridBestFit,
    &cxSGridBestFitAllColumns,
    &cxSGridShowFooter,
    &cxSGridShowGroupFooter,
    &cxSGridNoneMenuItem,
    &cxSGridSumMenuItem,
    &cxSGridMinMenuItem,
    &cxSGridMaxMenuItem,
    &cxSGridCountMenuItem,
    &cxSGridAvgMenuItem,
    &cxSGridSortByGroupValues,
    &cxSGridSortBySummaryCaption,
    &cxSGridSortBySummary,
    &cxSGridCellAutoHeight,
    &cxGridExpandAllGroups,
    &cxGridCollapseAllGroups,
    &cxGridShowGrid,
    &cxGridColor,
    &cxGridMultiSelect,
    &cxGridCustomFilter,
    &cxGridGrpAlwaysExp,
    &cxGridPreview,
    &cxSGridSummarySubMenu,
    &cxSGridSearch,
    &cxSGridHideGroupFooterWhenCollapse,
    &cxSGridCalculateSummaryOnSelectedItems,
};

}  // namespace

void RegisterGridPopupMenuResStrings(const TcxResourceStringsRepository::TAddString& add) {
  for (const TResString* res : kGridPopupMenuResStrings) add(*res);
}

TGridPopupMenuResStringsRegistration::TGridPopupMenuResStringsRegistration(
    TcxResourceStringsRepository& repository)
    : repository_(repository) {
  repository_.RegisterProduct(std::string(kGridPopupMenuProduct), RegisterGridPopupMenuResStrings);
}

TGridPopupMenuResStringsRegistration::~TGridPopupMenuResStringsRegistration() {
  repository_.UnRegisterProduct(std::string(kGridPopupMenuProduct));
}

std::string GetSummaryKindCaption(int kind, const TcxResourceStringsRepository* repository) {
  static constexpr std::array<const TResString*, 6> kSummaryKindCaptions = {
      &cxSGridNoneMenuItem, &cxSGridSumMenuItem,   &cxSGridMinMenuItem,
      &cxSGridMaxMenuItem,  &cxSGridCountMenuItem, &cxSGridAvgMenuItem};
  int masked = kind & 0x7F;
  const TResString& res = masked < static_cast<int>(kSummaryKindCaptions.size())
                              ? *kSummaryKindCaptions[masked]
                              : cxSGridNoneMenuItem;
  return repository ? repository->LoadResString(res) : std::string(res.text);
}

}  // namespace framework::grid
