/*
 * Turns a choice in the header menu into calls on the grid view or on the clicked column.
 * RegisterOperations() creates the operations and adds them to the list, and Create() hands an
 * operation's caption, tag and group start from its traits to the base class. The state getters
 * read the view and column afresh, so no operation keeps its own copy of a setting. The view, the
 * column, the owner and the hooks in the menu passed in can be absent, so the methods test for
 * what they use first.
 */
#include <memory>

#include "framework/grid/header_operations.h"
#include "framework/grid/popup_menu_texts.h"

// The header menu's operations, one class each, and their registration in menu order.
namespace framework::grid {

namespace {

// What Create stores in a header operation, and its place in the menu.
struct THeaderOperationTraits {
  std::string_view class_name;
  const TResString* caption;
  std::string_view image;
  // The value of the order or alignment enum for the sort and align operations, 0 for the others.
  int tag;
  bool begin_group;
  std::string_view parent;
};

// Common base of the header operations, configured by traits alone. Image, parent and class name
// are answered straight from traits_, while caption, tag and group start reach the base class only
// in Create(), so code that reads Tag() depends on Create() having run.
class TcxGridHeaderPopupMenuOperation : public TcxGridPopupMenuOperation {
 public:
  explicit TcxGridHeaderPopupMenuOperation(const THeaderOperationTraits& traits)
      : traits_(traits) {}

  void Create(TcxGridHeaderPopupMenuOperations& list) override {
    TcxGridPopupMenuOperation::Create(list);
    SetUp(traits_.caption, traits_.tag, traits_.begin_group);
  }
  std::string_view GetImageResourceName() const override { return traits_.image; }
  std::string_view GetParentOperationClass() const override { return traits_.parent; }
  std::string_view ClassName() const override { return traits_.class_name; }

 private:
  THeaderOperationTraits traits_;
};

// A missing view counts as not allowed, so the items that ask this are hidden rather than greyed
// out.
bool ViewAllowsSorting(const TcxGridPopupMenu& menu) {
  return menu.view && menu.view->OptionsCustomize().column_sorting;
}
bool ViewAllowsGrouping(const TcxGridPopupMenu& menu) {
  return menu.view && menu.view->OptionsCustomize().column_grouping;
}
bool ViewAllowsSizing(const TcxGridPopupMenu& menu) {
  return menu.view && menu.view->OptionsCustomize().column_sizing;
}

// Sorted columns that are not grouped lose their sort order; grouped ones keep theirs.
void ClearUngroupedSorting(TGridView& view) {
  // Grouping is not tested here: that grouped columns keep their order rests on SortedColumns()
  // leaving them out.
  for (TGridColumn* column : view.SortedColumns()) {
    column->SetSortOrder(TcxDataSortOrder::soNone);
  }
}

// Makes the clicked column the only sorted one beside the grouped ones. One class serves both
// directions; the tag tells which. Choosing the direction already in force sets it again and does
// not toggle it.
class TcxGridSortColumn : public TcxGridHeaderPopupMenuOperation {
 public:
  using TcxGridHeaderPopupMenuOperation::TcxGridHeaderPopupMenuOperation;
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.HasViewAndColumn()) return;
    // The bracket joins clearing and sorting into one rebuild, so the view is not rebuilt in the
    // unsorted state between them.
    menu.view->BeginUpdate();
    // Cleared first: done after SetSortOrder() it would wipe the new order as well.
    ClearUngroupedSorting(*menu.view);
    menu.column->SetSortOrder(Order());
    menu.view->EndUpdate();
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.column && menu.column->SortOrder() == Order();
  }
  bool GetEnabled(const TcxGridPopupMenu& menu) const override {
    return menu.column && menu.column->CanSort();
  }
  bool GetVisible(const TcxGridPopupMenu& menu) const override { return ViewAllowsSorting(menu); }

 private:
  // Reverses the cast to int in RegisterOperations(), so the tag must hold a TcxDataSortOrder
  // value.
  TcxDataSortOrder Order() const { return static_cast<TcxDataSortOrder>(Tag()); }
};

class TcxGridClearSorting : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridClearSorting()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridClearSorting", &cxSGridClearSorting, "", 0, false, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.view) return;
    menu.view->BeginUpdate();
    ClearUngroupedSorting(*menu.view);
    menu.view->EndUpdate();
  }
  bool GetEnabled(const TcxGridPopupMenu& menu) const override {
    return menu.view && !menu.view->SortedColumns().empty();
  }
  bool GetVisible(const TcxGridPopupMenu& menu) const override { return ViewAllowsSorting(menu); }
};

// Groups by the clicked column or, when it is grouped already, ungroups it; the caption changes to
// match the action that a choice would take.
class TcxGridGroupByThisField : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridGroupByThisField()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridGroupByThisField", &cxSGridGroupByThisField, "HdrImg3", 0, true, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.HasViewAndColumn()) return;
    TGridView& view = *menu.view;
    view.BeginUpdate();
    // The box is shown in both directions, also when the column is being ungrouped.
    view.SetGroupByBoxVisible(true);
    // -1 ungroups. A new group goes to the end: with columns at levels 0 and 1 the count is 2,
    // which makes this column the innermost level.
    menu.column->SetGroupIndex(menu.column->IsGrouped() ? -1 : view.GroupedColumnCount());
    view.EndUpdate();
    // Called after the bracket is closed, so the view has taken the new grouping by then.
    view.ColumnChanged(*menu.column);
  }
  std::string GetCaption(const TcxGridPopupMenu& menu) const override {
    bool grouped = menu.column && menu.column->IsGrouped();
    // Replaces the caption from the traits, which fits the ungrouped state only.
    return List()->LoadCaption(grouped ? cxSGridRemoveThisGroupItem : cxSGridGroupByThisField);
  }
  bool GetEnabled(const TcxGridPopupMenu& menu) const override {
    return menu.column && menu.column->CanGroup();
  }
  bool GetVisible(const TcxGridPopupMenu& menu) const override { return ViewAllowsGrouping(menu); }
};

class TcxGridGroupByBox : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridGroupByBox()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridGroupByBox", &cxSGridGroupByBox, "HdrImg7", 0, false, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (menu.view) menu.view->SetGroupByBoxVisible(!menu.view->GroupByBoxVisible());
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.view && menu.view->GroupByBoxVisible();
  }
  bool GetVisible(const TcxGridPopupMenu& menu) const override { return ViewAllowsGrouping(menu); }
};

class TcxGridExpandAllGroups : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridExpandAllGroups()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridExpandAllGroups", &cxGridExpandAllGroups, "", 0, false, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (menu.view) menu.view->ExpandAll();
  }
};

// The counterpart of TcxGridExpandAllGroups. Both are one-off actions and leave GetDown() to the
// base class, as there is no state to check.
class TcxGridCollapseAllGroups : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridCollapseAllGroups()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridCollapseAllGroups", &cxGridCollapseAllGroups, "", 0, false, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (menu.view) menu.view->CollapseAll();
  }
};

// Switches a lasting mode, in contrast to the two one-off operations above, so it has a check mark
// that reflects the view's setting.
class TcxGridGrpAlwaysExp : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridGrpAlwaysExp()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridGrpAlwaysExp", &cxGridGrpAlwaysExp, "", 0, false, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (menu.view) menu.view->SetGroupsAlwaysExpanded(!menu.view->GroupsAlwaysExpanded());
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.HasViewAndColumn() && menu.view->GroupsAlwaysExpanded();
  }
};

// Only a heading: it has no Execute() of its own. The four summary operations below name this
// class as parent in their traits, so its class name and those strings have to change together.
class TcxGridSummarySubMenu : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridSummarySubMenu()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridSummarySubMenu", &cxSGridSummarySubMenu, "", 0, true, ""}) {}
};

class TcxGridShowFooter : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridShowFooter()
      : TcxGridHeaderPopupMenuOperation({"TcxGridShowFooter", &cxSGridShowFooter, "HdrImg10", 0,
                                         false, "TcxGridSummarySubMenu"}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (menu.view) menu.view->SetFooterVisible(!menu.view->FooterVisible());
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.view && menu.view->FooterVisible();
  }
};

// Switches group footers between hidden and shown. Which of the shown modes comes back is taken
// from the view's PreviousGroupFooters(), not chosen here.
class TcxGridShowGroupFooter : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridShowGroupFooter()
      : TcxGridHeaderPopupMenuOperation({"TcxGridShowGroupFooter", &cxSGridShowGroupFooter,
                                         "HdrImg11", 0, false, "TcxGridSummarySubMenu"}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.view) return;
    TGridView& view = *menu.view;
    view.SetGroupFooters(view.GroupFooters() == TcxGridGroupFootersMode::gfInvisible
                             ? view.PreviousGroupFooters()
                             : TcxGridGroupFootersMode::gfInvisible);
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.view && menu.view->GroupFooters() != TcxGridGroupFootersMode::gfInvisible;
  }
  bool GetEnabled(const TcxGridPopupMenu& menu) const override {
    return menu.view && menu.view->GroupedColumnCount() > 0;
  }
  // Stays visible for a view that is grouped already even when column_grouping is off, because its
  // footers can still be turned on and off.
  bool GetVisible(const TcxGridPopupMenu& menu) const override {
    return menu.view &&
           (menu.view->GroupedColumnCount() > 0 || menu.view->OptionsCustomize().column_grouping);
  }
};

// Chooses between the two shown modes: footers for expanded groups only, or for collapsed ones
// too. With gfInvisible a choice would turn the footers on, since any mode but
// gfVisibleWhenExpanded leads to it; GetEnabled() therefore greys the item out then.
class TcxGridSummaryHideWhenCollapse : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridSummaryHideWhenCollapse()
      : TcxGridHeaderPopupMenuOperation({"TcxGridSummaryHideWhenCollapse",
                                         &cxSGridHideGroupFooterWhenCollapse, "", 0, false,
                                         "TcxGridSummarySubMenu"}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.view) return;
    TGridView& view = *menu.view;
    view.SetGroupFooters(view.GroupFooters() == TcxGridGroupFootersMode::gfVisibleWhenExpanded
                             ? TcxGridGroupFootersMode::gfAlwaysVisible
                             : TcxGridGroupFootersMode::gfVisibleWhenExpanded);
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.HasViewAndColumn() &&
           menu.view->GroupFooters() == TcxGridGroupFootersMode::gfVisibleWhenExpanded;
  }
  bool GetEnabled(const TcxGridPopupMenu& menu) const override {
    return menu.HasViewAndColumn() &&
           menu.view->GroupFooters() != TcxGridGroupFootersMode::gfInvisible;
  }
};

// Switches summaries between all records and the selected ones. With amounts 20 and 5 selected out
// of a total of 136,75, the sum goes from 136,75 to 25,00.
class TcxGridCalculateSummaryOnSelectedItems : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridCalculateSummaryOnSelectedItems()
      : TcxGridHeaderPopupMenuOperation({"TcxGridCalculateSummaryOnSelectedItems",
                                         &cxSGridCalculateSummaryOnSelectedItems, "", 0, false,
                                         "TcxGridSummarySubMenu"}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (menu.view) menu.view->SetSummarySelectedRecords(!menu.view->SummarySelectedRecords());
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.view && menu.view->SummarySelectedRecords();
  }
};

// Only glBoth counts as on. Any other setting turns into glBoth at the first choice and glNone at
// the next, so a setting besides these two is not restored.
class TcxGridShowGrid : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridShowGrid()
      : TcxGridHeaderPopupMenuOperation({"TcxGridShowGrid", &cxGridShowGrid, "", 0, true, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.view) return;
    menu.view->SetGridLines(menu.view->GridLines() == TcxGridLines::glBoth ? TcxGridLines::glNone
                                                                           : TcxGridLines::glBoth);
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.HasViewAndColumn() && menu.view->GridLines() == TcxGridLines::glBoth;
  }
};

// Switches row striping by changing the odd rows' style: striped means that odd and even rows have
// different styles, plain that both share the even one.
class TcxGridColor : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridColor()
      : TcxGridHeaderPopupMenuOperation({"TcxGridColor", &cxGridColor, "", 0, false, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.view) return;
    TGridView& view = *menu.view;
    const TcxStyle* odd = view.ContentOddStyle();
    if (!odd) return;
    // Execute() goes by the style's name, GetDown() by the pointers. An odd style under another
    // name is replaced by the named one, not taken away, so it takes a second choice to get plain
    // rows.
    if (odd->name == menu.OddRowStyleName) {
      view.SetContentOddStyle(view.ContentEvenStyle());
    } else if (const TcxStyle* named =
                   menu.owner ? menu.owner->FindStyle(menu.OddRowStyleName) : nullptr) {
      view.SetContentOddStyle(named);
    }
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.HasViewAndColumn() && menu.view->ContentEvenStyle() != menu.view->ContentOddStyle();
  }
};

// Switches the preview of the column that PreviewColumnName names. The menu has to be given that
// name; while it is empty the item is hidden.
class TcxGridPreview : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridPreview()
      : TcxGridHeaderPopupMenuOperation({"TcxGridPreview", &cxGridPreview, "", 0, true, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.view) return;
    TGridView& view = *menu.view;
    if (view.PreviewColumn()) {
      view.SetPreviewColumn(nullptr);
    } else if (TGridColumn* named =
                   menu.owner ? menu.owner->FindColumn(menu.PreviewColumnName) : nullptr) {
      view.SetPreviewColumn(named);
    }
    // Set in one place for all outcomes: removed or not found gives hidden, found gives shown.
    view.SetPreviewVisible(view.PreviewColumn() != nullptr);
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.HasViewAndColumn() && menu.view->PreviewColumn() && menu.view->PreviewVisible();
  }
  bool GetVisible(const TcxGridPopupMenu& menu) const override {
    return menu.HasViewAndColumn() && !menu.PreviewColumnName.empty();
  }
};

// Flips multi-select and invert-select together, each from its own value, so two flags that start
// out equal stay equal. The check mark follows MultiSelect() alone.
class TcxGridMultiSelect : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridMultiSelect()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridMultiSelect", &cxGridMultiSelect, "", 0, false, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.view) return;
    TGridView& view = *menu.view;
    view.SetMultiSelect(!view.MultiSelect());
    view.SetInvertSelect(!view.InvertSelect());
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.HasViewAndColumn() && menu.view->MultiSelect();
  }
};

// Hides the column and keeps it in the view, where it can be made visible again; nothing is
// deleted.
class TcxGridRemoveColumn : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridRemoveColumn()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridRemoveColumn", &cxSGridRemoveColumn, "", 0, true, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.HasViewAndColumn()) return;
    menu.column->SetVisible(false);
    // Comes after SetVisible(), so that the column is already hidden when the change is reported.
    menu.view->ColumnChanged(*menu.column);
  }
  bool GetVisible(const TcxGridPopupMenu& menu) const override {
    return menu.column && menu.column->CanHide();
  }
};

class TcxGridFieldChooser : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridFieldChooser()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridFieldChooser", &cxSGridFieldChooser, "HdrImg8", 0, false, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (menu.view) menu.view->SetCustomizationFormVisible(!menu.view->CustomizationFormVisible());
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.view && menu.view->CustomizationFormVisible();
  }
};

// Heading for the three align operations, which name it as parent. A column whose HasProperties()
// is false does not get it.
class TcxGridAlignmentSubMenu : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridAlignmentSubMenu()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridAlignmentSubMenu", &cxSGridAlignmentSubMenu, "", 0, true, ""}) {}
  bool GetVisible(const TcxGridPopupMenu& menu) const override {
    return menu.column && menu.column->HasProperties();
  }
};

// One class for the three alignments; the tag carries the TAlignment. Unlike a sort choice it acts
// on the column alone and opens no update bracket.
class TcxGridAlign : public TcxGridHeaderPopupMenuOperation {
 public:
  using TcxGridHeaderPopupMenuOperation::TcxGridHeaderPopupMenuOperation;
  void Execute(TcxGridPopupMenu& menu) override {
    if (menu.column) menu.column->SetAlignment(static_cast<TAlignment>(Tag()));
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.column && menu.column->Alignment() == Tag();
  }
  bool GetEnabled(const TcxGridPopupMenu& menu) const override {
    return menu.column && menu.column->EditorSupportsHorzAlignment();
  }
};

// Fits the clicked column's width to its content. It is hidden when the view forbids sizing and
// greyed out when only this column cannot be sized.
class TcxGridBestFit : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridBestFit()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridBestFit", &cxSGridBestFit, "HdrImg9", 0, false, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (menu.HasViewAndColumn()) menu.view->ApplyBestFit(*menu.column);
  }
  bool GetEnabled(const TcxGridPopupMenu& menu) const override {
    return menu.column && menu.column->CanSize();
  }
  bool GetVisible(const TcxGridPopupMenu& menu) const override { return ViewAllowsSizing(menu); }
};

class TcxGridBestFitAllColumns : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridBestFitAllColumns()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridBestFitAllColumns", &cxSGridBestFitAllColumns, "", 0, true, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.view) return;
    // Held in one bracket so that the width changes of several columns lead to one rebuild at
    // EndUpdate().
    menu.view->BeginUpdate();
    for (TGridColumn* column : menu.view->VisibleColumns()) menu.view->ApplyBestFit(*column);
    menu.view->EndUpdate();
  }
  bool GetVisible(const TcxGridPopupMenu& menu) const override { return ViewAllowsSizing(menu); }
};

class TcxGridCellAutoHeight : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridCellAutoHeight()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridCellAutoHeight", &cxSGridCellAutoHeight, "", 0, false, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (menu.view) menu.view->SetCellAutoHeight(!menu.view->CellAutoHeight());
  }
  bool GetDown(const TcxGridPopupMenu& menu) const override {
    return menu.HasViewAndColumn() && menu.view->CellAutoHeight();
  }
};

// Opens the filter builder for the whole view, without handing it the clicked column. It is greyed
// out where column filtering is not allowed, and also without a column.
class TcxGridCustomFilter : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridCustomFilter()
      : TcxGridHeaderPopupMenuOperation(
            {"TcxGridCustomFilter", &cxGridCustomFilter, "", 0, true, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (menu.view) menu.view->ShowFilterBuilder();
  }
  bool GetEnabled(const TcxGridPopupMenu& menu) const override {
    return menu.HasViewAndColumn() && menu.view->OptionsCustomize().column_filtering;
  }
};

// Opens the search dialog, for the menu's view or else for the one the active_grid_view hook
// returns.
class TcxGridSearcher : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridSearcher()
      : TcxGridHeaderPopupMenuOperation({"TcxGridSearcher", &cxSGridSearch, "", 0, false, ""}) {}
  void Execute(TcxGridPopupMenu& menu) override {
    // Without a clicked column the menu's view is passed over too, and the hook decides.
    TGridView* view = menu.HasViewAndColumn() ? menu.view : nullptr;
    if (!view && menu.hooks.active_grid_view) view = menu.hooks.active_grid_view();
    if (!view) return;
    // The dialog searches the view's focused column.
    if (menu.hooks.show_search_dialog) menu.hooks.show_search_dialog(*view, nullptr);
    if (menu.hooks.focus_view_site) menu.hooks.focus_view_site(*view);
  }
};

// Serves two operations: all columns of the selected rows, or the focused column alone. The texts
// come from the view and the clicked column is not used, so the cell copy follows the view's focus
// and not the header that was clicked.
class TcxGridCopyToClipboard : public TcxGridHeaderPopupMenuOperation {
 public:
  TcxGridCopyToClipboard(const THeaderOperationTraits& traits, bool all_columns)
      : TcxGridHeaderPopupMenuOperation(traits), all_columns_(all_columns) {}
  void Execute(TcxGridPopupMenu& menu) override {
    if (!menu.view || !menu.hooks.set_clipboard_text) return;
    menu.hooks.set_clipboard_text(all_columns_ ? menu.view->CopyAllColumnsText()
                                               : menu.view->CopyFocusedColumnText());
  }

 private:
  bool all_columns_;
};

}  // namespace

// Each sub menu is added ahead of the operations that name it as parent. A new operation belongs
// at the place where it is to appear.
void TcxGridHeaderPopupMenuOperations::RegisterOperations() {
  // Keeps the address of `caption`, so callers must pass a resource string that outlives the
  // operation, never a temporary. The order becomes the tag, read back in
  // TcxGridSortColumn::Order().
  auto sort = [](std::string_view name, const TResString& caption, std::string_view image,
                 TcxDataSortOrder order) {
    return std::make_unique<TcxGridSortColumn>(
        THeaderOperationTraits{name, &caption, image, static_cast<int>(order), false, ""});
  };
  auto align = [](std::string_view name, const TResString& caption, std::string_view image,
                  TAlignment alignment) {
    return std::make_unique<TcxGridAlign>(
        THeaderOperationTraits{name, &caption, image, alignment, false, "TcxGridAlignmentSubMenu"});
  };
  AddOperation(
      sort("TcxGridSortColumnAsc", cxSGridSortColumnAsc, "HdrImg1", TcxDataSortOrder::soAscending));
  AddOperation(sort("TcxGridSortColumnDesc", cxSGridSortColumnDesc, "HdrImg2",
                    TcxDataSortOrder::soDescending));
  AddOperation(std::make_unique<TcxGridClearSorting>());
  AddOperation(std::make_unique<TcxGridGroupByThisField>());
  AddOperation(std::make_unique<TcxGridGroupByBox>());
  AddOperation(std::make_unique<TcxGridExpandAllGroups>());
  AddOperation(std::make_unique<TcxGridCollapseAllGroups>());
  AddOperation(std::make_unique<TcxGridGrpAlwaysExp>());
  AddOperation(std::make_unique<TcxGridSummarySubMenu>());
  AddOperation(std::make_unique<TcxGridShowFooter>());
  AddOperation(std::make_unique<TcxGridShowGroupFooter>());
  AddOperation(std::make_unique<TcxGridSummaryHideWhenCollapse>());
  AddOperation(std::make_unique<TcxGridCalculateSummaryOnSelectedItems>());
  AddOperation(std::make_unique<TcxGridShowGrid>());
  AddOperation(std::make_unique<TcxGridColor>());
  AddOperation(std::make_unique<TcxGridPreview>());
  AddOperation(std::make_unique<TcxGridMultiSelect>());
  AddOperation(std::make_unique<TcxGridRemoveColumn>());
  AddOperation(std::make_unique<TcxGridFieldChooser>());
  AddOperation(std::make_unique<TcxGridAlignmentSubMenu>());
  AddOperation(align("TcxGridAlignLeft", cxSGridAlignLeft, "HdrImg4", taLeftJustify));
  AddOperation(align("TcxGridAlignRight", cxSGridAlignRight, "HdrImg5", taRightJustify));
  AddOperation(align("TcxGridAlignCenter", cxSGridAlignCenter, "HdrImg6", taCenter));
  AddOperation(std::make_unique<TcxGridBestFit>());
  AddOperation(std::make_unique<TcxGridBestFitAllColumns>());
  AddOperation(std::make_unique<TcxGridCellAutoHeight>());
  AddOperation(std::make_unique<TcxGridCustomFilter>());
  AddOperation(std::make_unique<TcxGridSearcher>());
  // The traits give the two copy operations their names and captions; only the final flag makes
  // them copy different text.
  AddOperation(std::make_unique<TcxGridCopyToClipboard>(
      THeaderOperationTraits{"TcxGridCopyRowToClipboard", &cxSGridCopyRowToClipboard, "", 0, true,
                             ""},
      true));
  AddOperation(std::make_unique<TcxGridCopyToClipboard>(
      THeaderOperationTraits{"TcxGridCopyCellToClipboard", &cxSGridCopyCellToClipboard, "", 0,
                             false, ""},
      false));
}

}  // namespace framework::grid
