/*
 * Offers the menu strings for translation and builds the captions that depend on a summary kind or
 * a column. One table drives registration: the registration object hands
 * RegisterGridPopupMenuResStrings to the repository when constructed and removes the product when
 * destroyed. The caption functions read through the repository they are given, so a translation
 * shows only while a registered product offers that string.
 */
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
  // The reference is kept for the destructor, so the repository must outlive this object. The
  // product name is the key: of two registrations on one repository, the first destroyed removes
  // the strings for both.
  repository_.RegisterProduct(std::string(kGridPopupMenuProduct), RegisterGridPopupMenuResStrings);
}

TGridPopupMenuResStringsRegistration::~TGridPopupMenuResStringsRegistration() {
  repository_.UnRegisterProduct(std::string(kGridPopupMenuProduct));
}

std::string GetSummaryKindCaption(int kind, const TcxResourceStringsRepository* repository) {
  // Indexed by the masked kind value, so the order here must follow those values.
  static constexpr std::array<const TResString*, 6> kSummaryKindCaptions = {
      &cxSGridNoneMenuItem, &cxSGridSumMenuItem,   &cxSGridMinMenuItem,
      &cxSGridMaxMenuItem,  &cxSGridCountMenuItem, &cxSGridAvgMenuItem};
  // The mask also makes negative values non-negative, so the upper bound is the only check needed:
  // 0x81 gives 1, "Suma", while -1 gives 127 and falls back to "Brak".
  int masked = kind & 0x7F;
  const TResString& res = masked < static_cast<int>(kSummaryKindCaptions.size())
                              ? *kSummaryKindCaptions[masked]
                              : cxSGridNoneMenuItem;
  return LoadResString(res, repository);
}

std::string GetSortBySummaryCaption(TcxSummaryKind kind, std::string_view column_caption,
                                    const TcxResourceStringsRepository* repository) {
  const std::string format = LoadResString(cxSGridSortBySummary, repository);
  const std::string arguments[] = {GetSummaryKindCaption(static_cast<int>(kind), repository),
                                   std::string(column_caption)};
  std::string caption;
  size_t next = 0;
  // With "Suma" and "Cena", "%s dla %s" becomes "Suma dla Cena". Inserted captions are not scanned
  // again, so a "%" in a column's caption stays as it is. A third "%s" or a lone "%" is copied
  // unchanged.
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
      caption += '%';
      // Skips the second "%", so "%%s" yields a literal "%s" and uses up no argument.
      ++i;
    } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' &&
               next < std::size(arguments)) {
      caption += arguments[next++];
      ++i;
    } else {
      caption += format[i];
    }
  }
  return caption;
}

}  // namespace framework::grid
