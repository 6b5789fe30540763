/*
 * Keeps the view's columns, records, grouping, focus, selection and display options, and decides
 * how much work each change causes. Changes to records, sorting or grouping go through Changed,
 * which rebuilds the rows; expansion and group footer modes go through RowsChanged, which reuses
 * the groups; the other display options mostly just call Notify for the listener. Inside an update
 * bracket Changed and Notify only set a shared flag, and the outermost EndUpdate then rebuilds
 * once. Selection and focus are tied to record numbers and group keys, because row numbers shift
 * whenever rows are rebuilt.
 */
#include "framework/grid/grid_view.h"

#include <algorithm>

namespace framework::grid {

namespace {

// One shared Null that outlives every call, so Value can return a reference even for a record that
// does not exist.
const Variant& GridNullValue() {
  static const Variant kNull = Variant::Null();
  return kNull;
}

}  // namespace

TGridView::TGridView(data::FormatSettings format, TextOrder text_order)
    : format_(std::move(format)), text_order_(text_order) {}

TGridView::~TGridView() = default;

// The new column's index is the count before it is added, and that index is its slot in every
// record. Existing records therefore get a Null appended, or Value would read past their end.
// Columns are held by unique_ptr, so the returned reference and the raw pointers in the other
// lists stay valid as columns_ grows.
TGridColumn& TGridView::CreateColumn(std::string name, std::string field_name, TValueKind kind) {
  columns_.push_back(std::make_unique<TGridColumn>(*this, ColumnCount(), std::move(name),
                                                   std::move(field_name), kind));
  display_columns_.push_back(columns_.back().get());
  for (auto& record : records_) record.push_back(Variant::Null());
  if (!focused_column_) focused_column_ = columns_.back().get();
  return *columns_.back();
}

TGridColumn* TGridView::FindColumn(const std::string& name) const {
  for (const auto& column : columns_) {
    if (column->Name() == name) return column.get();
  }
  return nullptr;
}

std::vector<TGridColumn*> TGridView::VisibleColumns() const {
  std::vector<TGridColumn*> visible;
  for (TGridColumn* column : display_columns_) {
    if (column->Visible()) visible.push_back(column);
  }
  return visible;
}

std::vector<TGridColumn*> TGridView::GroupedColumns() const {
  std::vector<TGridColumn*> grouped;
  for (const auto& column : columns_) {
    if (column->IsGrouped()) grouped.push_back(column.get());
  }
  std::sort(grouped.begin(), grouped.end(), [](const TGridColumn* a, const TGridColumn* b) {
    return a->GroupIndex() < b->GroupIndex();
  });
  return grouped;
}

int TGridView::GroupedColumnCount() const {
  return static_cast<int>(std::count_if(columns_.begin(), columns_.end(),
                                        [](const auto& column) { return column->IsGrouped(); }));
}

std::vector<TGridColumn*> TGridView::SortedColumns() const { return sort_columns_; }

void TGridView::LoadFromDataset(data::TEzArrayDataset& dataset) {
  records_.clear();
  if (dataset.Active()) {
    std::vector<data::TField*> fields;
    // Fields are looked up once, in column order, so each value lands in the slot of its column. A
    // missing field stays in the list as a null pointer to keep the later slots aligned.
    for (const auto& column : columns_) fields.push_back(dataset.FindField(column->FieldName()));
    data::TBookmark place = dataset.GetBookmark();
    dataset.DisableControls();
    for (dataset.First(); !dataset.Eof(); dataset.Next()) {
      std::vector<Variant> values;
      values.reserve(fields.size());
      for (data::TField* field : fields) {
        values.push_back(field ? field->Value() : Variant::Null());
      }
      records_.push_back(std::move(values));
    }
    // The cursor is put back before controls are enabled again, so they come back on the row they
    // left.
    dataset.GotoBookmark(place);
    dataset.EnableControls();
  }
  // Old record numbers mean nothing after a load. Group keys can stay, since they derive from the
  // grouped values.
  selected_records_.clear();
  focused_record_ = -1;
  focused_row_ = -1;
  Changed();
}

void TGridView::AppendRecord(std::vector<Variant> values) {
  // Short records are filled with Null and long ones cut, which keeps one value per column.
  values.resize(columns_.size(), Variant::Null());
  records_.push_back(std::move(values));
  Changed();
}

void TGridView::ClearRecords() {
  records_.clear();
  selected_records_.clear();
  focused_record_ = -1;
  focused_row_ = -1;
  Changed();
}

const Variant& TGridView::Value(int record, const TGridColumn& column) const {
  if (record < 0 || record >= RecordCount()) return GridNullValue();
  return records_[record][column.Index()];
}

void TGridView::BeginUpdate() { ++update_count_; }

void TGridView::EndUpdate() {
  // An unmatched call is ignored, so the count cannot go negative. With two nested brackets the
  // first EndUpdate takes it from 2 to 1 and nothing is rebuilt yet.
  if (update_count_ == 0) return;
  if (--update_count_ == 0 && changed_in_update_) {
    changed_in_update_ = false;
    Rebuild();
  }
}

void TGridView::Changed() {
  if (Updating()) {
    changed_in_update_ = true;
    return;
  }
  Rebuild();
}

void TGridView::ColumnChanged(TGridColumn&) {
  // Wrapped line counts depend on column settings such as the width, so they are dropped even
  // while an update bracket holds back the notification.
  record_lines_.clear();
  Notify();
}

void TGridView::Notify() {
  if (Updating()) {
    // Uses the same flag as Changed, so even a display-only change inside a bracket ends in a full
    // rebuild.
    changed_in_update_ = true;
    return;
  }
  if (on_changed_) on_changed_();
}

void TGridView::SortColumn(TGridColumn& column, TcxDataSortOrder order) {
  // Erasing first keeps a column in the list at most once and moves a re-sorted one to the end:
  // with A, B sorted, sorting A again gives B, A. A grouped column stores its order but stays out
  // of this list.
  std::erase(sort_columns_, &column);
  column.sort_order_ = order;
  if (order != TcxDataSortOrder::soNone && !column.IsGrouped()) sort_columns_.push_back(&column);
  Changed();
}

void TGridView::RegroupColumn(TGridColumn& column, int index) {
  std::vector<TGridColumn*> grouped = GroupedColumns();
  bool was_grouped = column.IsGrouped();
  // The column is taken out before it is inserted, so index counts positions among the others.
  // Moving A to 2 in A, B, C leaves B, C and then gives B, C, A; a larger index also lands at the
  // end.
  std::erase(grouped, &column);
  if (index >= 0) {
    grouped.insert(grouped.begin() + std::min<size_t>(index, grouped.size()), &column);
  }
  // Reset first, because the loop renumbers only the columns still in the list; an ungrouped
  // column keeps -1 and the rest close up to 0, 1, 2 and so on.
  column.group_index_ = -1;
  for (size_t i = 0; i < grouped.size(); ++i) grouped[i]->group_index_ = static_cast<int>(i);
  if (column.IsGrouped() && !was_grouped) {
    // A grouped column keeps its order among the groups, ascending unless sorted already.
    std::erase(sort_columns_, &column);
    if (column.sort_order_ == TcxDataSortOrder::soNone) {
      column.sort_order_ = TcxDataSortOrder::soAscending;
    }
    // Only a column that was visible gets the mark, so ungrouping does not reveal one that was
    // hidden before.
    if (customize_.column_hiding_on_grouping && column.visible_) {
      column.visible_ = false;
      column.hidden_by_grouping_ = true;
    }
  } else if (!column.IsGrouped() && was_grouped) {
    column.group_sort_summary_ = nullptr;
    // The order outlives the grouping: the column joins the plain sort as its last key, even if
    // grouping was what first made it ascending.
    if (column.sort_order_ != TcxDataSortOrder::soNone) sort_columns_.push_back(&column);
    if (column.hidden_by_grouping_) {
      column.visible_ = true;
      column.hidden_by_grouping_ = false;
    }
  }
  Changed();
}

void TGridView::SetGroupsAlwaysExpanded(bool value) {
  groups_always_expanded_ = value;
  RowsChanged();
}

void TGridView::SetFocusedRowIndex(int row) {
  // With no rows the upper bound is -1 as well, so any request ends as no focus.
  focused_row_ = std::clamp(row, -1, RowCount() - 1);
  focused_record_ = -1;
  focused_group_key_.reset();
  if (focused_row_ >= 0) {
    const TGridRow& focused = Row(focused_row_);
    if (focused.kind == TGridRowKind::rkData) {
      focused_record_ = focused.record;
    } else {
      focused_group_key_ = group_keys_[focused.group];
    }
  }
  Notify();
}

int TGridView::FocusedRecordIndex() const { return focused_record_; }

void TGridView::SetMultiSelect(bool value) {
  multi_select_ = value;
  ClearSelection();
}

void TGridView::SelectRow(int row, bool add) {
  if (row < 0 || row >= RowCount()) return;
  if (!add) {
    selected_records_.clear();
    selected_groups_.clear();
  }
  const TGridRow& selected = Row(row);
  if (selected.kind == TGridRowKind::rkData) {
    // Without add the sets were just cleared, so the insert succeeds. With add, a failed insert
    // means the row was already selected and it is toggled off.
    if (!selected_records_.insert(selected.record).second && add) {
      selected_records_.erase(selected.record);
    }
  } else {
    uint64_t key = group_keys_[selected.group];
    if (!selected_groups_.insert(key).second && add) selected_groups_.erase(key);
  }
  // Moves the focus even when the row was toggled off, and sends the one notification for both
  // changes.
  SetFocusedRowIndex(row);
}

void TGridView::ClearSelection() {
  selected_records_.clear();
  selected_groups_.clear();
  Notify();
}

bool TGridView::IsRowSelected(int row) const {
  if (row < 0 || row >= RowCount()) return false;
  // When nothing is explicitly selected, the focused row stands in for the selection.
  if (!multi_select_ || (selected_records_.empty() && selected_groups_.empty())) {
    return row == focused_row_;
  }
  const TGridRow& shown = Row(row);
  return shown.kind == TGridRowKind::rkData ? selected_records_.contains(shown.record)
                                            : selected_groups_.contains(group_keys_[shown.group]);
}

std::vector<int> TGridView::SelectedRows() const {
  std::vector<int> selected;
  // Walks the shown rows, so selected records inside collapsed groups are not reported although
  // they stay selected.
  for (int row = 0; row < RowCount(); ++row) {
    if (IsRowSelected(row)) selected.push_back(row);
  }
  return selected;
}

void TGridView::SetSummarySelectedRecords(bool value) {
  summary_selected_records_ = value;
  Notify();
}

void TGridView::SetGroupByBoxVisible(bool value) {
  group_by_box_visible_ = value;
  Notify();
}

void TGridView::SetFooterVisible(bool value) {
  footer_visible_ = value;
  Notify();
}

void TGridView::SetGroupFooters(TcxGridGroupFootersMode mode) {
  // Setting the same mode again must not overwrite the remembered one: going from gfInvisible to
  // gfAlwaysVisible twice still remembers gfInvisible.
  if (mode == group_footers_) return;
  previous_group_footers_ = group_footers_;
  group_footers_ = mode;
  RowsChanged();
}

void TGridView::SetGridLines(TcxGridLines lines) {
  grid_lines_ = lines;
  Notify();
}

void TGridView::SetCellAutoHeight(bool value) {
  cell_auto_height_ = value;
  record_lines_.clear();
  Notify();
}

void TGridView::SetCustomizationFormVisible(bool value) {
  customization_form_visible_ = value;
  Notify();
}

void TGridView::SetContentEvenStyle(const TcxStyle* style) {
  // Only the pointer is kept, so the style must outlive its use by the view.
  content_even_ = style;
  Notify();
}

void TGridView::SetContentOddStyle(const TcxStyle* style) {
  content_odd_ = style;
  Notify();
}

void TGridView::SetPreviewColumn(TGridColumn* column) {
  preview_column_ = column;
  Notify();
}

void TGridView::SetPreviewVisible(bool value) {
  preview_visible_ = value;
  Notify();
}

void TGridView::SetTextMeasurer(std::function<int(const std::string&)> measurer) {
  measure_text_ = std::move(measurer);
  // Counts wrapped with the old measurer no longer hold. The listener is not called here.
  record_lines_.clear();
}

void TGridView::ShowFilterBuilder() {
  // Calling an empty std::function would throw, hence the test.
  if (filter_builder_) filter_builder_(*this);
}

}  // namespace framework::grid
