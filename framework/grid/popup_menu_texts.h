#pragma once

#include <string_view>

#include "framework/grid/grid_types.h"
#include "framework/grid/res_strings.h"

// The captions of the grid's popup menus (texts are UTF-8). The product "cxGridPopupMenu"
// offers all but the two copy captions for translation.
namespace framework::grid {

inline constexpr std::string_view kGridPopupMenuProduct = "cxGridPopupMenu";

inline constexpr TResString cxSGridNone{"cxSGridNone", "None"};
inline constexpr TResString cxSGridSortColumnAsc{"cxSGridSortColumnAsc", "Rosnąco"};
inline constexpr TResString cxSGridSortColumnDesc{"cxSGridSortColumnDesc", "Malejąco"};
inline constexpr TResString cxSGridClearSorting{"cxSGridClearSorting", "Brak sortowania"};
inline constexpr TResString cxSGridGroupByThisField{"cxSGridGroupByThisField",
                                                    "Grupuj według tej kolumny"};
inline constexpr TResString cxSGridRemoveThisGroupItem{"cxSGridRemoveThisGroupItem",
                                                       "Anuluj grupowanie według tej kolumny"};
inline constexpr TResString cxSGridGroupByBox{"cxSGridGroupByBox", "Pole \"Grupuj według\""};
inline constexpr TResString cxSGridAlignmentSubMenu{"cxSGridAlignmentSubMenu", "Wyrównanie"};
inline constexpr TResString cxSGridAlignLeft{"cxSGridAlignLeft", "Wyrównaj do lewej"};
inline constexpr TResString cxSGridAlignRight{"cxSGridAlignRight", "Wyrównaj do prawej"};
inline constexpr TResString cxSGridAlignCenter{"cxSGridAlignCenter", "Wyśrodkuj"};
inline constexpr TResString cxSGridRemoveColumn{"cxSGridRemoveColumn", "Ukryj tę kolumnę"};
inline constexpr TResString cxSGridFieldChooser{"cxSGridFieldChooser", "Wybór kolumn"};
inline constexpr TResString cxSGridBestFit{"cxSGridBestFit", "Dopasuj szerokość"};
inline constexpr TResString cxSGridBestFitAllColumns{"cxSGridBestFitAllColumns",
                                                     "Dopasuj szerokość (wszystkie kolumny)"};
inline constexpr TResString cxSGridShowFooter{"cxSGridShowFooter", "Podsumowanie w stopce"};
inline constexpr TResString cxSGridShowGroupFooter{"cxSGridShowGroupFooter",
                                                   "Podsumowanie w grupach"};
inline constexpr TResString cxSGridNoneMenuItem{"cxSGridNoneMenuItem", "Brak"};
inline constexpr TResString cxSGridSumMenuItem{"cxSGridSumMenuItem", "Suma"};
inline constexpr TResString cxSGridMinMenuItem{"cxSGridMinMenuItem", "Minimum"};
inline constexpr TResString cxSGridMaxMenuItem{"cxSGridMaxMenuItem", "Maksimum"};
inline constexpr TResString cxSGridCountMenuItem{"cxSGridCountMenuItem", "Ilość"};
inline constexpr TResString cxSGridAvgMenuItem{"cxSGridAvgMenuItem", "Średnia"};
inline constexpr TResString cxSGridSortByGroupValues{"cxSGridSortByGroupValues",
                                                     "Sortuj według zgrupowanych wartości"};
inline constexpr TResString cxSGridSortBySummaryCaption{"cxSGridSortBySummaryCaption",
                                                        "Sortuj według podsumowań grup:"};
inline constexpr TResString cxSGridSortBySummary{"cxSGridSortBySummary", "%s dla %s"};
inline constexpr TResString cxSGridCellAutoHeight{"cxSGridCellAutoHeight", "Dopasuj wysokość"};
inline constexpr TResString cxGridExpandAllGroups{"cxGridExpandAllGroups",
                                                  "Rozwiń wszystkie grupy"};
inline constexpr TResString cxGridCollapseAllGroups{"cxGridCollapseAllGroups",
                                                    "Zwiń wszystkie grupy"};
inline constexpr TResString cxGridShowGrid{"cxGridShowGrid", "Siatka"};
inline constexpr TResString cxGridColor{"cxGridColor", "Kolorowanie"};
inline constexpr TResString cxGridMultiSelect{"cxGridMultiSelect", "Zaznaczanie wielu pozycji"};
inline constexpr TResString cxGridCustomFilter{"cxGridCustomFilter", "Pokaż kreator filtru"};
inline constexpr TResString cxGridGrpAlwaysExp{"cxGridGrpAlwaysExp", "Zawsze rozwijaj grupy"};
inline constexpr TResString cxGridPreview{"cxGridPreview", "Opisy"};
inline constexpr TResString cxSGridSummarySubMenu{"cxSGridSummarySubMenu", "Podsumowanie"};
inline constexpr TResString cxSGridSearch{"cxSGridSearch", "Wyszukaj"};
inline constexpr TResString cxSGridHideGroupFooterWhenCollapse{
    "cxSGridHideGroupFooterWhenCollapse", "Ukryj podsumowanie po zwinięciu grupy"};
inline constexpr TResString cxSGridCalculateSummaryOnSelectedItems{
    "cxSGridCalculateSummaryOnSelectedItems",
    "Wyliczaj podsumowanie tylko dla zaznaczonych elementów"};
// Not offered for translation. The text after the tab is shown in the shortcut column.
inline constexpr TResString cxSGridCopyRowToClipboard{
    "cxSGridCopyRowToClipboard", "Kopiuj do schowka (wszystkie kolumny)\t[Ctrl+C]"};
inline constexpr TResString cxSGridCopyCellToClipboard{
    "cxSGridCopyCellToClipboard", "Kopiuj do schowka (aktywna kolumna)\t[Ctrl+K]"};

// Adds the translatable strings (all but the two copy captions), in their order.
void RegisterGridPopupMenuResStrings(const TcxResourceStringsRepository::TAddString& add);

// Registers the product "cxGridPopupMenu" for its lifetime.
class TGridPopupMenuResStringsRegistration {
 public:
  explicit TGridPopupMenuResStringsRegistration(TcxResourceStringsRepository& repository);
  ~TGridPopupMenuResStringsRegistration();
  TGridPopupMenuResStringsRegistration(const TGridPopupMenuResStringsRegistration&) = delete;
  TGridPopupMenuResStringsRegistration& operator=(const TGridPopupMenuResStringsRegistration&) =
      delete;

 private:
  TcxResourceStringsRepository& repository_;
};

// The caption of a summary kind for the footer and group-row menus, by the kind's value masked
// with 0x7F ("Brak" for a value that names no kind).
std::string GetSummaryKindCaption(int kind, const TcxResourceStringsRepository* repository);

// The group-row menu's item of a column's group summary: cxSGridSortBySummary ("%s dla %s")
// with the kind's caption for the first "%s" and the column's caption for the second ("%%" is
// a "%").
std::string GetSortBySummaryCaption(TcxSummaryKind kind, std::string_view column_caption,
                                    const TcxResourceStringsRepository* repository);

}  // namespace framework::grid
