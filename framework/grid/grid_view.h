#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/api/variant.h"
#include "framework/data/dataset/array_dataset.h"
#include "framework/data/dataset/format_settings.h"
#include "framework/grid/cell_values.h"
#include "framework/grid/grid_filter.h"
#include "framework/grid/grid_types.h"
#include "framework/grid/text_order.h"
#include "framework/grid/view_search_params.h"

// The grid view model: columns, the records read from a dataset, the rows the view shows
// (sorted, grouped, expanded or collapsed), focus, selection, summaries and display options.
// The Win32 grid window draws it and forwards the user's actions to it.
namespace framework::grid {

class TGridView;

// What the user may do with a column; the view's own options must allow it too.
struct TGridColumnOptions {
  bool sorting = true;
  bool grouping = true;
  bool hiding = true;
  bool sizing = true;
  bool filtering = true;
};

class TGridColumn {
 public:
  TGridColumn(TGridView& view, int index, std::string name, std::string field_name,
              TValueKind kind);
  TGridColumn(const TGridColumn&) = delete;
  TGridColumn& operator=(const TGridColumn&) = delete;

  TGridView& GridView() const { return view_; }
  int Index() const { return index_; }
  // The component name, by which the owner finds the column.
  const std::string& Name() const { return name_; }
  const std::string& FieldName() const { return field_name_; }
  TValueKind Kind() const { return kind_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  int Width() const { return width_; }
  void SetWidth(int width);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  TcxDataSortOrder SortOrder() const { return sort_order_; }
  void SetSortOrder(TcxDataSortOrder order);
  // -1 when the column is not grouped; setting a grouped column's index moves it among the
  // grouped ones, -1 ungroups it.
  int GroupIndex() const { return group_index_; }
  void SetGroupIndex(int index);
  bool IsGrouped() const { return group_index_ >= 0; }

  TcxSummaryKind FooterSummaryKind() const { return footer_summary_; }
  void SetFooterSummaryKind(TcxSummaryKind kind);
  TcxSummaryKind GroupSummaryKind() const { return group_summary_; }
  void SetGroupSummaryKind(TcxSummaryKind kind);
  // The column whose group summary orders this column's groups, in this column's sort order
  // (groups of equal summaries keep the order of their values); nullptr: by their values. Set
  // while grouped; ungrouping forgets it.
  TGridColumn* GroupSortSummaryColumn() const { return group_sort_summary_; }
  void SetGroupSortSummaryColumn(TGridColumn* column);
  // The column whose group summary orders the groups now: the one set, while this column is
  // grouped and that one has a group summary; else nullptr.
  TGridColumn* GroupsSortedBySummaryOf() const;

  TGridColumnOptions& Options() { return options_; }
  const TGridColumnOptions& Options() const { return options_; }
  // The column has an editor of its own (the alignment submenu needs one); an editor that
  // cannot align (a check box) answers false to the second.
  bool HasProperties() const { return has_properties_; }
  void SetHasProperties(bool value) { has_properties_ = value; }
  bool EditorSupportsHorzAlignment() const { return horz_alignment_supported_; }
  void SetEditorSupportsHorzAlignment(bool value) { horz_alignment_supported_ = value; }
  // Duration columns: day digits and precision of their values.
  int DurationDayDigits() const { return duration_day_digits_; }
  TcxDurationEditValuePrecision DurationPrecision() const { return duration_precision_; }
  void SetDurationFormat(int day_digits, TcxDurationEditValuePrecision precision);
  // What the column's cells need to read and show their values.
  TCellFormat CellFormat() const { return {kind_, duration_day_digits_, duration_precision_}; }

  bool CanSort() const;
  bool CanGroup() const;
  bool CanHide() const;
  bool CanSize() const;
  bool CanFilter() const;

 private:
  friend class TGridView;

  TGridView& view_;
  int index_;
  std::string name_;
  std::string field_name_;
  TValueKind kind_;
  std::string caption_;
  TAlignment alignment_ = taLeftJustify;
  int width_ = 64;
  bool visible_ = true;
  TcxDataSortOrder sort_order_ = TcxDataSortOrder::soNone;
  int group_index_ = -1;
  TcxSummaryKind footer_summary_ = TcxSummaryKind::skNone;
  TcxSummaryKind group_summary_ = TcxSummaryKind::skNone;
  TGridColumn* group_sort_summary_ = nullptr;
  TGridColumnOptions options_;
  bool has_properties_ = true;
  bool horz_alignment_supported_ = true;
  int duration_day_digits_ = 3;
  TcxDurationEditValuePrecision duration_precision_ = vpSeconds;
  bool hidden_by_grouping_ = false;
};

// What the view lets the user do with its columns.
struct TGridViewCustomizeOptions {
  bool column_sorting = true;
  bool column_grouping = true;
  bool column_sizing = true;
  bool column_filtering = true;
  bool column_hiding = true;
  // A column grouped by the user is hidden while grouped and shown again when ungrouped.
  bool column_hiding_on_grouping = true;
};

enum class TGridRowKind { rkData, rkGroup, rkGroupFooter };

// A row as the view shows it. Data rows name their record; group rows and group footers name
// their group (an index into Groups()).
struct TGridRow {
  TGridRowKind kind = TGridRowKind::rkData;
  int level = 0;    // nesting: 0 for the outermost groups and for data rows of an ungrouped view
  int record = -1;  // data rows
  int group = -1;   // group rows and footers
};

// A group of records with equal values in a grouped column, in sorted order: the records at
// positions [first, first + count) of SortedRecords().
struct TGridGroup {
  int column = -1;
  int level = 0;
  int parent = -1;
  int first = 0;
  int count = 0;
  bool expanded = false;
};

class TGridView {
 public:
  // The formats show values and read typed ones; the text order compares and upper-cases texts.
  explicit TGridView(data::FormatSettings format = {}, TextOrder text_order = {});
  TGridView(const TGridView&) = delete;
  TGridView& operator=(const TGridView&) = delete;
  ~TGridView();

  const data::FormatSettings& Format() const { return format_; }
  const TextOrder& Texts() const { return text_order_; }

  // Columns: Column(index) in creation order (the index of their values in a record).
  TGridColumn& CreateColumn(std::string name, std::string field_name, TValueKind kind);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  TGridColumn& Column(int index) const { return *columns_.at(index); }
  TGridColumn* FindColumn(const std::string& name) const;
  // The display order (creation order until a column moves), and its shown part.
  const std::vector<TGridColumn*>& DisplayColumns() const { return display_columns_; }
  std::vector<TGridColumn*> VisibleColumns() const;
  // Moves a column to `position` in the display order (clamped); the others keep their order.
  void MoveColumn(TGridColumn& column, int position);
  std::vector<TGridColumn*> GroupedColumns() const;  // by group index
  int GroupedColumnCount() const;

  // Records: every record of the dataset, the values of the columns' fields (a column whose
  // field the dataset lacks reads Null). The dataset's cursor is put back where it was.
  void LoadFromDataset(data::TEzArrayDataset& dataset);
  // A record with one value per column, in column order.
  void AppendRecord(std::vector<Variant> values);
  void ClearRecords();
  int RecordCount() const { return static_cast<int>(records_.size()); }
  const Variant& Value(int record, const TGridColumn& column) const;
  std::string DisplayText(int record, const TGridColumn& column) const;

  // Changes made between BeginUpdate and EndUpdate rebuild the rows once, at the end.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return update_count_ > 0; }
  // The rows are built again (at once, or at the end of the update bracket).
  void Changed();
  // Tells the listeners that a column's settings changed.
  void ColumnChanged(TGridColumn& column);
  // Called after every rebuild and column change; the Win32 view repaints.
  void SetOnChanged(std::function<void()> listener) { on_changed_ = std::move(listener); }

  TGridViewCustomizeOptions& OptionsCustomize() { return customize_; }
  const TGridViewCustomizeOptions& OptionsCustomize() const { return customize_; }

  // Sorting: the ungrouped sorted columns in the order they were sorted.
  std::vector<TGridColumn*> SortedColumns() const;

  // Rows: group and data rows, as shown (collapsed groups hide their content).
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const TGridRow& Row(int index) const { return display_rows_.at(rows_.at(index)); }
  // The same with the group footers where the view shows them, for drawing.
  const std::vector<TGridRow>& DisplayRows() const { return display_rows_; }
  const std::vector<TGridGroup>& Groups() const { return groups_; }
  const std::vector<int>& SortedRecords() const { return order_; }
  // The value that makes a group: that of its grouped column in its records.
  const Variant& GroupValue(int group) const;
  std::string GroupText(int group) const;
  // The row of a record; -1 when it is hidden in a collapsed group.
  int RowOfRecord(int record) const;

  void SetExpanded(int group, bool expanded);
  void ExpandAll();
  void CollapseAll();
  bool GroupsAlwaysExpanded() const { return groups_always_expanded_; }
  void SetGroupsAlwaysExpanded(bool value);

  // Focus: a row (-1 for none) and a column.
  int FocusedRowIndex() const { return focused_row_; }
  void SetFocusedRowIndex(int row);
  // The record of the focused data row, -1 on a group row or with no focus.
  int FocusedRecordIndex() const;
  TGridColumn* FocusedColumn() const { return focused_column_; }
  void SetFocusedColumn(TGridColumn* column) { focused_column_ = column; }

  // Selection: rows by their records (group rows by their first record's group). Without
  // multi-select the selection is the focused row.
  bool MultiSelect() const { return multi_select_; }
  void SetMultiSelect(bool value);
  bool InvertSelect() const { return invert_select_; }
  void SetInvertSelect(bool value) { invert_select_ = value; }
  // Focuses the row and selects it: alone, or added to (toggled in) the selection.
  void SelectRow(int row, bool add);
  void ClearSelection();
  bool IsRowSelected(int row) const;
  // The selected rows, in row order.
  std::vector<int> SelectedRows() const;

  // Summaries: the footer over every record (or the selected ones with "selected items
  // only"), a group footer over its group's records. Null when there is nothing to sum.
  bool SummarySelectedRecords() const { return summary_selected_records_; }
  void SetSummarySelectedRecords(bool value);
  Variant FooterSummary(const TGridColumn& column) const;
  Variant GroupSummary(int group, const TGridColumn& column) const;
  std::string SummaryText(const Variant& value, const TGridColumn& column,
                          TcxSummaryKind kind) const;
  // What the footer and a group footer show for a column; empty without a summary.
  std::string FooterText(const TGridColumn& column) const;
  std::string GroupFooterText(int group, const TGridColumn& column) const;

  // Display options.
  bool GroupByBoxVisible() const { return group_by_box_visible_; }
  void SetGroupByBoxVisible(bool value);
  bool FooterVisible() const { return footer_visible_; }
  void SetFooterVisible(bool value);
  TcxGridGroupFootersMode GroupFooters() const { return group_footers_; }
  // The mode before the last change (a new view remembers gfVisibleWhenExpanded).
  TcxGridGroupFootersMode PreviousGroupFooters() const { return previous_group_footers_; }
  void SetGroupFooters(TcxGridGroupFootersMode mode);
  TcxGridLines GridLines() const { return grid_lines_; }
  void SetGridLines(TcxGridLines lines);
  bool CellAutoHeight() const { return cell_auto_height_; }
  void SetCellAutoHeight(bool value);
  bool CopyCaptionsToClipboard() const { return copy_captions_; }
  void SetCopyCaptionsToClipboard(bool value) { copy_captions_ = value; }
  bool CustomizationFormVisible() const { return customization_form_visible_; }
  void SetCustomizationFormVisible(bool value);

  // Content styles of even and odd rows (components of the owner; nullptr: not assigned).
  const TcxStyle* ContentEvenStyle() const { return content_even_; }
  void SetContentEvenStyle(const TcxStyle* style);
  const TcxStyle* ContentOddStyle() const { return content_odd_; }
  void SetContentOddStyle(const TcxStyle* style);

  // The preview (description) row under each data row, from a column's text.
  TGridColumn* PreviewColumn() const { return preview_column_; }
  void SetPreviewColumn(TGridColumn* column);
  bool PreviewVisible() const { return preview_visible_; }
  void SetPreviewVisible(bool value);

  // Text width for best fit and cell auto height; by default 7 pixels a character. The Win32
  // view measures.
  void SetTextMeasurer(std::function<int(const std::string&)> measurer);

  // Cell auto height: a data row is as many lines tall as its tallest visible cell's text
  // wrapped at the cell's text width; without it every row is one line. The preview line is
  // not one of the row's lines.
  // A data cell's text width: the column's width less the text margins and, in the first
  // visible column, the indent of the grouping levels.
  int CellTextWidth(const TGridColumn& column) const;
  // A data cell's text as the lines it shows: wrapped with cell auto height, else one line.
  std::vector<std::string> CellTextLines(int record, const TGridColumn& column) const;
  // The lines of a record's data row, remembered until the records, the columns, the option
  // or the measurer change.
  int RecordLineCount(int record) const;
  // Fits a column's width to its caption and its cells' texts.
  void ApplyBestFit(TGridColumn& column);

  // The filter builder belongs to the Win32 view: it sets the hook; without one nothing opens.
  void SetFilterBuilderHook(std::function<void(TGridView&)> hook) {
    filter_builder_ = std::move(hook);
  }
  void ShowFilterBuilder();

  // Filtering: a record shows (and counts in the summaries) when it passes the filter's
  // conditions and every condition of the filter row; grouping and sorting take the records
  // that pass. Conditions on columns that may not be filtered (CanFilter) are left out.
  const TGridFilter& Filter() const { return filter_; }
  void SetFilter(TGridFilter filter);
  bool RecordPassesFilter(int record) const;
  // The filter row under the header: one value per filterable column.
  bool FilterRowVisible() const { return filter_row_visible_; }
  void SetFilterRowVisible(bool value);
  const std::vector<TGridFilterCondition>& FilterRowConditions() const { return filter_row_; }
  // The value the filter row holds for the column; Null when it holds none.
  Variant FilterRowValue(const TGridColumn& column) const;
  // The filter row's condition on the column becomes "equals the value" (a text column's:
  // "like the value"); a Null or empty value removes it. False when the column may not be
  // filtered.
  bool SetFilterRowValue(TGridColumn& column, const Variant& value);

  // Clipboard texts: the selected rows, all visible columns (with a caption line when
  // CopyCaptionsToClipboard), or the focused column only. Lines joined by CR LF.
  std::string CopyAllColumnsText() const;
  std::string CopyFocusedColumnText() const;

  // The row-search parameters, remembered for the view's lifetime.
  TVqcxViewSearchParams& SearchParams() { return search_params_; }
  const TVqcxViewSearchParams& SearchParams() const { return search_params_; }

 private:
  friend class TGridColumn;
  void Rebuild();
  void BuildRows();
  void Notify();
  // The rows are built again from the groups as they are (at the end of an update bracket).
  void RowsChanged();
  std::vector<int> SummaryRecords(int first, int count) const;
  Variant Summarize(const std::vector<int>& records, const TGridColumn& column,
                    TcxSummaryKind kind) const;
  void RegroupColumn(TGridColumn& column, int index);
  // Orders the sibling groups from `first_group` to the last by the group summary of `by`, in
  // the order of their grouped column, and moves their records with them.
  void OrderGroupsBySummary(size_t first_group, const TGridColumn& grouped, const TGridColumn& by);
  void SortColumn(TGridColumn& column, TcxDataSortOrder order);
  // The records that pass the filter, in record order.
  std::vector<int> FilteredRecords() const;
  int TextWidth(const std::string& text) const;

  data::FormatSettings format_;
  TextOrder text_order_;
  std::vector<std::unique_ptr<TGridColumn>> columns_;
  std::vector<TGridColumn*> display_columns_;
  // Each record's line count with cell auto height, 0 until measured; empty when forgotten.
  mutable std::vector<int> record_lines_;
  std::vector<std::vector<Variant>> records_;
  std::vector<TGridColumn*> sort_columns_;
  std::vector<int> order_;
  std::vector<TGridGroup> groups_;
  std::vector<TGridRow> display_rows_;
  std::vector<int> rows_;        // indices of display_rows_ that are rows
  std::vector<int> record_row_;  // each record's row, -1 when hidden
  // Each group's identity: a hash of its path of grouped values, the same across rebuilds.
  std::vector<uint64_t> group_keys_;
  std::optional<uint64_t> focused_group_key_;
  std::unordered_set<uint64_t> expanded_;
  std::set<int> selected_records_;
  std::unordered_set<uint64_t> selected_groups_;
  int update_count_ = 0;
  bool changed_in_update_ = false;
  std::function<void()> on_changed_;
  TGridViewCustomizeOptions customize_;
  bool groups_always_expanded_ = false;
  int focused_row_ = -1;
  int focused_record_ = -1;
  TGridColumn* focused_column_ = nullptr;
  bool multi_select_ = false;
  bool invert_select_ = false;
  bool summary_selected_records_ = false;
  bool group_by_box_visible_ = false;
  bool footer_visible_ = false;
  TcxGridGroupFootersMode group_footers_ = TcxGridGroupFootersMode::gfInvisible;
  TcxGridGroupFootersMode previous_group_footers_ = TcxGridGroupFootersMode::gfVisibleWhenExpanded;
  TcxGridLines grid_lines_ = TcxGridLines::glBoth;
  bool cell_auto_height_ = false;
  bool copy_captions_ = true;
  bool customization_form_visible_ = false;
  const TcxStyle* content_even_ = nullptr;
  const TcxStyle* content_odd_ = nullptr;
  TGridColumn* preview_column_ = nullptr;
  bool preview_visible_ = false;
  std::function<int(const std::string&)> measure_text_;
  std::function<void(TGridView&)> filter_builder_;
  TGridFilter filter_;
  std::vector<TGridFilterCondition> filter_row_;
  bool filter_row_visible_ = false;
  TVqcxViewSearchParams search_params_;
};

}  // namespace framework::grid
