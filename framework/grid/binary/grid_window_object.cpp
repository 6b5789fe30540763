/*
 * Wraps a grid view and, while it is shown, its form for callers on any thread. Most operations go
 * through Call, which runs them directly while no window is published and on the form's thread
 * otherwise, so the view is not touched from two threads during display. ShowModal builds the
 * form, publishes its handle under the mutex, lists the window with the unit and undoes all of it
 * at the end. The view outlives the form, so columns, styles and records can be set before showing
 * and read afterwards. Edited cells go to the dataset through WriteCell, and Reload then refreshes
 * the view.
 */
#include "framework/grid/binary/grid_window_object.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "framework/api/framework_context.h"
#include "framework/api/vq_api_intf.h"
#include "framework/data/binary/native_access.h"
#include "framework/data/dataset/locale_formats.h"
#include "framework/grid/duration.h"
#include "platform/message_boxes.h"

namespace framework::grid::binary {
namespace {

constexpr int32_t kAllColumns = 0;
constexpr int32_t kShownColumns = 1;
constexpr int32_t kGroupedColumns = 2;

// Turns a number from the interface into an enumerator, provided the enumerators run from 0 to
// `last` without gaps. A duration precision of 3, for example, is above vpHours (2) and fails with
// "Not a duration precision: 3".
template <class Enum>
Enum EnumArgument(int32_t value, int32_t last, const char* what) {
  if (value < 0 || value > last) {
    throw VqError(std::string("Not a ") + what + ": " + std::to_string(value));
  }
  return static_cast<Enum>(value);
}

VqBool Flag(bool value) { return value ? 1 : 0; }

// Texts compare and change case by the user's locale, as the program's sorted trees do.
TextOrder TextOrderOfMachine() {
  // Without a locale service the default order applies, so a grid can also be made when the
  // framework has none.
  platform::Locale* locale = Framework().services.locale;
  return locale != nullptr ? TextOrder(*locale) : TextOrder();
}

}  // namespace

TVqGridWindowObject::TVqGridWindowObject(ComPtr<TVqGridObject> unit)
    : VqImplements(nullptr),
      unit_(std::move(unit)),
      view_(data::CurrentFormatSettings(), TextOrderOfMachine()) {
  owner_.AddView(view_);
}

void* TVqGridWindowObject::OwnInterface(const IID& iid) {
  if (SameGUID(iid, IID_IVqGridWindow)) return static_cast<IVqGridWindow*>(this);
  return TVqAggregObject::OwnInterface(iid);
}

// Runs an operation where the view may be touched and turns its outcome into an HRESULT for the
// caller.
HRESULT TVqGridWindowObject::Call(const std::function<void()>& operation) {
  HWND shown = nullptr;
  {
    // Only the handle is read under the lock. Holding it while the form's thread works would
    // deadlock with a form that is closing, because its clean-up takes the same mutex.
    const std::lock_guard lock(shown_mutex_);
    shown = shown_window_;
  }
  if (shown == nullptr) return SafeCall(operation);
  // An exception must not cross the form's message handling: it is carried back here.
  std::exception_ptr failure;
  const bool ran = GridForm::RunOnFormThread(shown, [&] {
    try {
      operation();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  // Rethrown on the calling thread because the error object belongs to a thread: set on the form's
  // thread, the text would not reach the caller. `ran` is false when the form went away after its
  // handle was read.
  return SafeCall([&] {
    if (!ran) throw VqError("The grid form closed");
    if (failure) std::rethrow_exception(failure);
  });
}

// Throws for an unknown name and never returns null, so it has to be used inside Call, where the
// exception becomes an HRESULT.
TGridColumn& TVqGridWindowObject::Column(BSTR name) const {
  const std::string wanted = Bstr::BstrToUtf8(name);
  TGridColumn* column = view_.FindColumn(wanted);
  if (column == nullptr) throw VqError("No grid column " + wanted);
  return *column;
}

// The vector is a snapshot, but the columns in it belong to the view.
std::vector<TGridColumn*> TVqGridWindowObject::Columns(int32_t order) const {
  switch (order) {
    case kAllColumns: {
      std::vector<TGridColumn*> columns;
      for (int i = 0; i < view_.ColumnCount(); ++i) columns.push_back(&view_.Column(i));
      return columns;
    }
    case kShownColumns:
      return view_.VisibleColumns();
    case kGroupedColumns:
      return view_.GroupedColumns();
    default:
      throw VqError("Not an order of columns: " + std::to_string(order));
  }
}

HRESULT TVqGridWindowObject::SetCaption(BSTR caption) {
  return Call([&] {
    caption_ = Bstr::BstrToUtf8(caption);
    // The text is kept for the next ShowModal in any case; a window exists to be changed only
    // while the form is shown. A null caption clears the title.
    if (form_ != nullptr) {
      SetWindowTextW(form_->Handle(), caption != nullptr ? caption : L"");
    }
  });
}

HRESULT TVqGridWindowObject::AddColumn(const TVqGridColumnDef* column) {
  if (column == nullptr) return E_POINTER;
  return Call([&] {
    const std::string name = Bstr::BstrToUtf8(column->Name);
    // Names are the keys by which the other operations find a column, so an empty or repeated one
    // is refused. Every argument is checked before CreateColumn, so a bad definition leaves no
    // half-made column in the view.
    if (name.empty() || view_.FindColumn(name) != nullptr) {
      throw VqError("A grid column needs a name of its own: \"" + name + "\"");
    }
    const auto kind = EnumArgument<TValueKind>(
        column->Kind, static_cast<int32_t>(TValueKind::vkDuration), "kind of values");
    const auto alignment = EnumArgument<TAlignment>(column->Alignment, taCenter, "alignment");
    constexpr auto kLastSummary = static_cast<int32_t>(TcxSummaryKind::skAverage);
    const auto footer =
        EnumArgument<TcxSummaryKind>(column->FooterSummary, kLastSummary, "summary kind");
    const auto group =
        EnumArgument<TcxSummaryKind>(column->GroupSummary, kLastSummary, "summary kind");
    const auto precision = EnumArgument<TcxDurationEditValuePrecision>(
        column->DurationPrecision, vpHours, "duration precision");
    // The limit depends on the precision, which must therefore be converted first. With minutes
    // the most is 6 digits, so 7 is refused there but accepted with hours.
    if (column->DurationDayDigits < 0 || column->DurationDayDigits > MaxDayDigits(precision)) {
      throw VqError("Day digits of a duration: 0 to " + std::to_string(MaxDayDigits(precision)) +
                    ", not " + std::to_string(column->DurationDayDigits));
    }
    TGridColumn& made = view_.CreateColumn(name, Bstr::BstrToUtf8(column->FieldName), kind);
    made.SetCaption(Bstr::BstrToUtf8(column->Caption));
    made.SetWidth(column->Width);
    made.SetAlignment(alignment);
    made.SetFooterSummaryKind(footer);
    made.SetGroupSummaryKind(group);
    made.SetDurationFormat(column->DurationDayDigits, precision);
    // The records were loaded before this column existed, so they are read again to give it its
    // values.
    if (dataset_ != nullptr) Reload();
  });
}

HRESULT TVqGridWindowObject::AddStyle(BSTR name, uint32_t color, uint32_t text_color) {
  return Call([&] { owner_.AddStyle({Bstr::BstrToUtf8(name), color, text_color}); });
}

HRESULT TVqGridWindowObject::SetContentStyles(BSTR even_style, BSTR odd_style) {
  return Call([&] {
    auto find = [this](BSTR name) {
      const std::string wanted = Bstr::BstrToUtf8(name);
      const TcxStyle* style = owner_.FindStyle(wanted);
      if (style == nullptr) throw VqError("No grid style " + wanted);
      return style;
    };
    // Both names are looked up before either style is set: an unknown odd style leaves the even
    // one as it was.
    const TcxStyle* even = find(even_style);
    const TcxStyle* odd = find(odd_style);
    view_.SetContentEvenStyle(even);
    view_.SetContentOddStyle(odd);
  });
}

HRESULT TVqGridWindowObject::SetPopupMenuNames(BSTR odd_row_style_name, BSTR preview_column_name) {
  return Call([&] {
    // ShowModal copies the names into the menu when it makes the form, so a later change would not
    // reach the menu on screen.
    if (form_ != nullptr) throw VqError("The header menu's names are set before the form shows");
    odd_row_style_name_ = Bstr::BstrToUtf8(odd_row_style_name);
    preview_column_name_ = Bstr::BstrToUtf8(preview_column_name);
  });
}

HRESULT TVqGridWindowObject::SetFilterRowVisible(VqBool visible) {
  return Call([&] { view_.SetFilterRowVisible(visible != 0); });
}

HRESULT TVqGridWindowObject::SetDataset(data::binary::IVqVirtualDataset* data_set) {
  return Call([&] {
    data::TVqVirtualDataset* native = nullptr;
    // Converted before either member changes, so if the conversion throws, the grid keeps its
    // former dataset. A null dataset detaches the grid and empties the view.
    if (data_set != nullptr) native = &data::binary::NativeDataset(data_set);
    data_set_ = data_set;
    dataset_ = native;
    if (dataset_ != nullptr) {
      Reload();
    } else {
      view_.ClearRecords();
    }
  });
}

// Needs a dataset. The focus returns to the same row position, not to the same record: from row 9
// with 5 rows left it moves to row 4, and from -1 to row 0.
void TVqGridWindowObject::Reload() {
  const int row = view_.FocusedRowIndex();
  view_.LoadFromDataset(*dataset_);
  // The check for rows is needed because with none the upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  if (view_.RowCount() > 0) view_.SetFocusedRowIndex(std::clamp(row, 0, view_.RowCount() - 1));
}

// Called by the form's grid when a cell has been edited. Failures are dealt with here and do not
// travel on into the grid's code.
void TVqGridWindowObject::WriteCell(int record, TGridColumn& column, const Variant& value) {
  if (dataset_ == nullptr) return;
  try {
    // The view counts records from 0, the dataset from 1: record 0 is RecNo 1.
    dataset_->SetRecNo(record + 1);
    dataset_->Edit();
    dataset_->FieldByName(column.FieldName()).SetValue(value);
    dataset_->Post();
  } catch (const std::exception& error) {
    // The edit is dropped; the cell shows the dataset's value again.
    if (dataset_->State() != data::TDataSetState::dsBrowse) dataset_->Cancel();
    VqAPI()->Log(Bstr(std::string("TVqGridWindow: ") + error.what()).get(), 0);
    if (platform::MessageBoxes* boxes = Framework().message_boxes) {
      boxes->ShowUtf8(reinterpret_cast<uintptr_t>(form_ ? form_->Handle() : nullptr), error.what(),
                      "Błąd", platform::kMessageBoxIconError);
    }
  }
  // Needed after success as well: the dataset may hold another value than the one typed, and the
  // new value may change the row's place in the sorting or filter.
  Reload();
}

HRESULT TVqGridWindowObject::ShowModal() {
  return SafeCall([&] {
    {
      const std::lock_guard lock(shown_mutex_);
      // `showing_` is set before a window exists, so a second call is refused even while the form
      // is still being made. This throw comes before the guard below is created, and so leaves the
      // running form alone.
      if (showing_) throw VqError("The grid form is shown already");
      showing_ = true;
    }
    // Listed while it runs; taken off the list and the screen however it ends.
    struct Shown {
      TVqGridWindowObject& self;
      ~Shown() {
        // The order matters: first the unit stops handing this window out, then the handle is
        // withdrawn so that new calls run directly, and only then is the form destroyed, outside
        // the lock. If the form was never listed, removing it does nothing.
        self.unit_->RemoveShownWindow(&self);
        {
          const std::lock_guard lock(self.shown_mutex_);
          self.shown_window_ = nullptr;
          self.showing_ = false;
        }
        self.form_.reset();
      }
    } shown{*this};
    TcxGridPopupMenu menu;
    menu.owner = &owner_;
    menu.OddRowStyleName = odd_row_style_name_;
    menu.PreviewColumnName = preview_column_name_;
    form_ = std::make_unique<GridForm>(caption_, view_, std::move(menu), &unit_->Repository());
    // Throwing here still runs the guard, so a later ShowModal can try again.
    if (form_->Handle() == nullptr) {
      throw VqError("The grid form could not be made");
    }
    form_->Grid().SetCellWriter([this](int record, TGridColumn& column, const Variant& value) {
      WriteCell(record, column, value);
    });
    {
      const std::lock_guard lock(shown_mutex_);
      // Published only once the form is complete and its cell writer is set, because from here on
      // Call sends operations to the form's thread.
      shown_window_ = form_->Handle();
    }
    unit_->AddShownWindow(this);
    // Returns when the form has closed; the guard then cleans up.
    form_->RunModal();
  });
}

HRESULT TVqGridWindowObject::Close() {
  const std::lock_guard lock(shown_mutex_);
  // Posted, not sent, so the call does not wait for the form while holding the mutex that the
  // form's clean-up needs. With no form on screen this does nothing and still succeeds.
  if (shown_window_ != nullptr) PostMessageW(shown_window_, WM_CLOSE, 0, 0);
  return S_OK;
}

HRESULT TVqGridWindowObject::GetHandle(HWND* window) {
  if (window == nullptr) return E_POINTER;
  const std::lock_guard lock(shown_mutex_);
  *window = shown_window_;
  return S_OK;
}

HRESULT TVqGridWindowObject::GetViewState(TVqGridViewState* state) {
  if (state == nullptr) return E_POINTER;
  // All values are read in one operation on the form's thread, so they describe the same moment of
  // the view.
  return Call([&] {
    *state = TVqGridViewState{
        .RecordCount = view_.RecordCount(),
        .RowCount = view_.RowCount(),
        .GroupCount = static_cast<int32_t>(view_.Groups().size()),
        .FocusedRow = view_.FocusedRowIndex(),
        .FilterConditionCount = static_cast<int32_t>(view_.Filter().conditions.size()),
        .FooterVisible = Flag(view_.FooterVisible()),
        .GroupByBoxVisible = Flag(view_.GroupByBoxVisible()),
        .GroupFooters = static_cast<int32_t>(view_.GroupFooters()),
        .GridLines = static_cast<int32_t>(view_.GridLines()),
        .GroupsAlwaysExpanded = Flag(view_.GroupsAlwaysExpanded()),
        .MultiSelect = Flag(view_.MultiSelect()),
        .CellAutoHeight = Flag(view_.CellAutoHeight()),
        .PreviewVisible = Flag(view_.PreviewVisible()),
        .FilterRowVisible = Flag(view_.FilterRowVisible()),
    };
  });
}

HRESULT TVqGridWindowObject::GetColumnCount(int32_t order, int32_t* count) {
  if (count == nullptr) return E_POINTER;
  return Call([&] { *count = static_cast<int32_t>(Columns(order).size()); });
}

HRESULT TVqGridWindowObject::GetColumn(int32_t order, int32_t index, BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  return Call([&] {
    const std::vector<TGridColumn*> columns = Columns(order);
    if (index < 0 || index >= static_cast<int32_t>(columns.size())) {
      throw VqError("No grid column at " + std::to_string(index));
    }
    *name = AllocBstr(columns[index]->Name());
  });
}

HRESULT TVqGridWindowObject::GetColumnState(BSTR column, TVqGridColumnState* state) {
  if (state == nullptr) return E_POINTER;
  // Cleared before anything can fail, so that after an error the caller finds no stray string to
  // free. The other fields are written only on success.
  state->Caption = nullptr;
  return Call([&] {
    const TGridColumn& found = Column(column);
    *state = TVqGridColumnState{
        .Caption = AllocBstr(found.Caption()),
        .SortOrder = static_cast<int32_t>(found.SortOrder()),
        .GroupIndex = found.GroupIndex(),
        .Visible = Flag(found.Visible()),
        .Alignment = found.Alignment(),
        .Width = found.Width(),
    };
  });
}

HRESULT TVqGridWindowObject::GetRowRecord(int32_t row, int32_t* record) {
  if (record == nullptr) return E_POINTER;
  return Call([&] {
    if (row < 0 || row >= view_.RowCount()) throw VqError("No grid row " + std::to_string(row));
    // Rows and records differ once the view is filtered, sorted or grouped, so this is the step
    // from a row to the index that GetDisplayText and GetValue take.
    const TGridRow& shown = view_.Row(row);
    *record = shown.kind == TGridRowKind::rkData ? shown.record : -1;
  });
}

HRESULT TVqGridWindowObject::GetRowLines(int32_t row, int32_t* first_line, int32_t* line_count) {
  if (first_line == nullptr || line_count == nullptr) return E_POINTER;
  // Lines exist only in the form's grid, so without a form the answer is the same as for a row
  // that no line shows.
  return Call([&] {
    *first_line = form_ != nullptr ? form_->Grid().LineOfRow(row) : -1;
    *line_count = form_ != nullptr ? form_->Grid().LineCountOfRow(row) : 0;
  });
}

HRESULT TVqGridWindowObject::GetDisplayText(int32_t record, BSTR column, BSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  return Call([&] {
    // `record` counts the view's loaded records from 0, including those a filter hides; it is not
    // a row number.
    if (record < 0 || record >= view_.RecordCount()) {
      throw VqError("No grid record " + std::to_string(record));
    }
    *text = AllocBstr(view_.DisplayText(record, Column(column)));
  });
}

HRESULT TVqGridWindowObject::GetValue(int32_t record, BSTR column, VqVariant* value) {
  if (value == nullptr) return E_POINTER;
  return Call([&] {
    if (record < 0 || record >= view_.RecordCount()) {
      throw VqError("No grid record " + std::to_string(record));
    }
    *value = ToVqVariant(view_.Value(record, Column(column)));
  });
}

HRESULT TVqGridWindowObject::GetFooterText(BSTR column, BSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  return Call([&] { *text = AllocBstr(view_.FooterText(Column(column))); });
}

HRESULT TVqGridWindowObject::GetSearchParams(TVqGridSearchParams* params) {
  if (params == nullptr) return E_POINTER;
  // As with a column's caption, the string is null if the call fails.
  params->Text = nullptr;
  return Call([&] {
    const TVqcxViewSearchParams& searched = view_.SearchParams();
    *params = TVqGridSearchParams{
        .IgnoreCase = Flag(searched.IgnoreCase),
        .Text = AllocBstr(searched.Text),
        .FromNextRow = Flag(searched.FromNextRow),
        .Upward = Flag(searched.Upward),
        .AddPercentAtStart = Flag(searched.AddPercentAtStart),
        .AddPercentAtEnd = Flag(searched.AddPercentAtEnd),
    };
  });
}

}  // namespace framework::grid::binary
