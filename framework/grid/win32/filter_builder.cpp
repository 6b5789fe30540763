/*
 * Runs a modal dialog that edits a copy of a view's filter and gives it to the view only after OK.
 * ShowFilterBuilderDialog gathers the filterable columns into a FilterBuilderState on its stack,
 * and the dialog procedure reaches that state through DWLP_USER from WM_INITDIALOG on. Combo box
 * indices are positions in state.columns and kBuilderOperators, and list lines are positions in
 * filter.conditions, so each pair must keep the same order. Adding or removing a condition refills
 * the list, while a new choice of column or operator refreshes the value editor.
 */
#include "framework/grid/win32/filter_builder.h"

// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/grid/cell_values.h"
#include "framework/grid/win32/control_window.h"
#include "framework/grid/win32/duration_edit_control.h"
#include "framework/grid/win32/form_controls.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

// Client size in pixels. The coordinates in kFilterBuilderItems are laid out for it: the rightmost
// controls end at 468, which leaves a margin of 12, so a change here means moving controls too.
constexpr int kFilterBuilderWidth = 480;
constexpr int kFilterBuilderHeight = 284;

// kFbAll and kFbAny must stay next to each other, because CheckRadioButton treats them as the ends
// of a range and unchecks what lies between. OK and Cancel take the system's ids so that Enter and
// Esc reach the same cases as the buttons.
enum FilterBuilderControl : int {
  kFbLabel = 200,
  kFbAll,
  kFbAny,
  kFbConditions,
  kFbNewCondition,
  kFbColumn,
  kFbOperator,
  kFbValue,
  kFbDurationValue,
  kFbAdd,
  kFbRemove,
  kFbOk = IDOK,
  kFbCancel = IDCANCEL,
};

// Shared by the plain edit and the duration editor, which take each other's place on the form.
constexpr RECT kFbValueBounds{294, 194, 458, 216};

// In creation order, which is also the tab order.
constexpr FormControl kFilterBuilderItems[] = {
    {kFbLabel, L"STATIC", SS_LEFT, 0, {12, 10, 468, 24}, L"Pokaż wiersze, które spełniają:"},
    {kFbAll,
     L"BUTTON",
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
     0,
     {12, 28, 230, 44},
     L"wszystkie warunki (i)"},
    {kFbAny, L"BUTTON", BS_AUTORADIOBUTTON, 0, {240, 28, 468, 44}, L"dowolny z warunków (lub)"},
    {kFbConditions,
     WC_LISTVIEWW,
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_GROUP | WS_TABSTOP,
     WS_EX_CLIENTEDGE,
     {12, 50, 468, 170},
     L""},
    {kFbNewCondition, L"BUTTON", BS_GROUPBOX, 0, {12, 176, 468, 248}, L" Nowy warunek "},
    {kFbColumn,
     L"COMBOBOX",
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP | WS_TABSTOP,
     0,
     {22, 194, 132, 394},
     L""},
    {kFbOperator,
     L"COMBOBOX",
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
     0,
     {138, 194, 288, 394},
     L""},
    {kFbValue, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, kFbValueBounds, L""},
    {kFbAdd, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, {392, 220, 458, 242}, L"Dodaj"},
    {kFbRemove, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, {12, 254, 112, 276}, L"Usuń warunek"},
    {kFbOk, L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, {316, 254, 388, 276}, L"OK"},
    {kFbCancel, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, {396, 254, 468, 276}, L"Anuluj"},
};

struct FilterListColumn {
  const wchar_t* caption;
  int width;
};
// The widths add up to 450 of the list's 456 pixels, leaving room for its border without a
// horizontal scroll bar.
constexpr FilterListColumn kFilterListColumns[] = {
    {L"Kolumna", 130}, {L"Warunek", 150}, {L"Wartość", 170}};

// The order is that of the operator combo box: FbChosenOperator uses the selected index directly
// in this table. The first entry is the one chosen when the dialog opens.
constexpr TcxFilterOperator kBuilderOperators[] = {
    TcxFilterOperator::foEqual,    TcxFilterOperator::foNotEqual,
    TcxFilterOperator::foLess,     TcxFilterOperator::foLessEqual,
    TcxFilterOperator::foGreater,  TcxFilterOperator::foGreaterEqual,
    TcxFilterOperator::foLike,     TcxFilterOperator::foBlank,
    TcxFilterOperator::foNonBlank,
};

// What the dialog works on; it lives in ShowFilterBuilderDialog for as long as the modal loop
// runs.
struct FilterBuilderState {
  TGridView& view;
  // A working copy, so that Cancel has nothing to undo in the view.
  TGridFilter filter;
  std::vector<TGridColumn*> columns;  // those that may be filtered, in the view's order
  // Index into columns, not the view's own column index.
  int first_column = 0;
  HFONT font = nullptr;
  // Set exactly while a duration column is chosen; FbAddCondition tells by it which editor to
  // read.
  std::unique_ptr<DurationEditControl> duration;
  bool accepted = false;
};

HWND FbItem(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// CB_GETCURSEL answers -1 when nothing is selected, so callers check the range before they index a
// table.
int FbSelectedIndex(HWND dialog, int id) {
  return static_cast<int>(SendMessageW(FbItem(dialog, id), CB_GETCURSEL, 0, 0));
}

TGridColumn* FbChosenColumn(HWND dialog, const FilterBuilderState& state) {
  const int index = FbSelectedIndex(dialog, kFbColumn);
  return index >= 0 && index < static_cast<int>(state.columns.size()) ? state.columns[index]
                                                                      : nullptr;
}

// Without a selection this falls back to foEqual, so callers always get a usable operator.
TcxFilterOperator FbChosenOperator(HWND dialog) {
  const int index = FbSelectedIndex(dialog, kFbOperator);
  return index >= 0 && index < static_cast<int>(std::size(kBuilderOperators))
             ? kBuilderOperators[index]
             : TcxFilterOperator::foEqual;
}

// The list's value text: empty for the blank tests, text values as they were typed, and other
// values, such as a duration's integer, in the column's own format.
std::string FbConditionValueText(const TGridView& view, const TGridFilterCondition& condition) {
  if (!FilterOperatorTakesValue(condition.op)) return {};
  if (condition.value.IsText()) return condition.value.text();
  return CellText(condition.value, condition.column->CellFormat(), view.Format());
}

// Column 0 inserts the line and the other columns set text on a line that exists, so a line's
// column 0 has to be added first. The list view copies the text during the send, so the local
// string may go afterwards.
void FbAddListText(HWND list, int line, int column, const std::string& text) {
  const std::wstring wide = platform::ToWide(text, CP_UTF8);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = line;
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(wide.c_str());
  SendMessageW(list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0,
               reinterpret_cast<LPARAM>(&item));
}

// Refills the list from the filter, keeping line i equal to condition i. `selected` is the line to
// select and focus afterwards; -1 selects none.
void FbShowConditions(HWND dialog, const FilterBuilderState& state, int selected) {
  const HWND list = FbItem(dialog, kFbConditions);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (int i = 0; i < static_cast<int>(state.filter.conditions.size()); ++i) {
    const TGridFilterCondition& condition = state.filter.conditions[i];
    FbAddListText(list, i, 0, condition.column->Caption());
    FbAddListText(list, i, 1, FilterOperatorCaption(condition.op));
    FbAddListText(list, i, 2, FbConditionValueText(state.view, condition));
  }
  if (selected >= 0) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, selected, reinterpret_cast<LPARAM>(&item));
  }
  // With no conditions there is nothing to remove.
  EnableWindow(FbItem(dialog, kFbRemove), !state.filter.conditions.empty());
}

// The value editor for the chosen column and operator: the duration editor for a duration
// column (a new one shows 0), a plain edit for the others; disabled for the blank tests.
void FbShowValueEditor(HWND dialog, FilterBuilderState& state) {
  const TGridColumn* column = FbChosenColumn(dialog, state);
  const bool duration = column != nullptr && column->Kind() == TValueKind::vkDuration;
  const bool takes_value = FilterOperatorTakesValue(FbChosenOperator(dialog));
  const HWND edit = FbItem(dialog, kFbValue);
  if (duration) {
    TcxDurationEditProperties properties;
    // Day digits and precision come from the column, so the value is typed in the same form as the
    // column's cells.
    properties.SetMiejscNaDni(column->DurationDayDigits());
    properties.SetPrecyzjaWartosci(column->DurationPrecision());
    // Going from one duration column to another keeps the window and changes only its properties.
    if (state.duration == nullptr) {
      state.duration = std::make_unique<DurationEditControl>(dialog, kFbDurationValue,
                                                             kFbValueBounds, properties);
      state.duration->SetFont(state.font);
      // Placed right behind the plain edit in the z-order, which is the tab order; otherwise a
      // control created this late would come last, after Cancel.
      SetWindowPos(state.duration->Handle(), edit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
      state.duration->SetProperties(properties);
    }
    state.duration->SetDuration(0);
    // The control's window and its edit window are switched together, so both follow the operator.
    EnableWindow(state.duration->Handle(), takes_value);
    EnableWindow(state.duration->EditWindow(), takes_value);
  } else {
    // Destroys the duration editor, which also tells FbAddCondition to read the plain edit.
    state.duration.reset();
    EnableWindow(edit, takes_value);
  }
  // Hiding keeps the plain edit's text, so it is there again when another kind of column is
  // chosen.
  ShowWindow(edit, duration ? SW_HIDE : SW_SHOW);
}

// The condition put together below the list; false when the duration typed was refused.
bool FbAddCondition(HWND dialog, FilterBuilderState& state) {
  TGridColumn* column = FbChosenColumn(dialog, state);
  if (column == nullptr) return false;
  // The value starts as null and stays so for operators that take none.
  TGridFilterCondition condition{column, FbChosenOperator(dialog), Variant::Null()};
  if (FilterOperatorTakesValue(condition.op)) {
    if (state.duration != nullptr) {
      // Commit must come before Duration(), since it is what writes the typed text back. When it
      // refuses, it has already shown its message and the list is left as it was.
      if (!state.duration->Commit()) return false;
      condition.value = Variant::Integer(static_cast<int32_t>(state.duration->Duration()));
    } else {
      // Stored as text whatever the column's kind; FbConditionValueText then lists it as typed.
      condition.value = Variant::String(platform::ToUtf8(ControlText(FbItem(dialog, kFbValue))));
    }
  }
  state.filter.conditions.push_back(condition);
  FbShowConditions(dialog, state, static_cast<int>(state.filter.conditions.size()) - 1);
  return true;
}

void FbRemoveCondition(HWND dialog, FilterBuilderState& state) {
  const int selected = static_cast<int>(SendMessageW(FbItem(dialog, kFbConditions), LVM_GETNEXTITEM,
                                                     static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (selected < 0 || selected >= static_cast<int>(state.filter.conditions.size())) return;
  state.filter.conditions.erase(state.filter.conditions.begin() + selected);
  FbShowConditions(dialog, state,
                   std::min(selected, static_cast<int>(state.filter.conditions.size()) - 1));
}

// Makes the controls and fills them from the state. The list's columns must exist before
// FbShowConditions adds lines with subitems.
void CreateFilterBuilderControls(HWND dialog, FilterBuilderState& state) {
  CreateFormControls(dialog, kFilterBuilderItems, state.font);
  const HWND list = FbItem(dialog, kFbConditions);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  for (int i = 0; i < static_cast<int>(std::size(kFilterListColumns)); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(kFilterListColumns[i].caption);
    column.cx = kFilterListColumns[i].width;
    SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  // Added in the order of state.columns, on which FbChosenColumn relies. The temporary wide string
  // lasts until SendMessageW has returned, and the combo box keeps its own copy.
  for (const TGridColumn* column : state.columns) {
    SendMessageW(FbItem(dialog, kFbColumn), CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(platform::ToWide(column->Caption(), CP_UTF8).c_str()));
  }
  for (TcxFilterOperator op : kBuilderOperators) {
    SendMessageW(
        FbItem(dialog, kFbOperator), CB_ADDSTRING, 0,
        reinterpret_cast<LPARAM>(platform::ToWide(FilterOperatorCaption(op), CP_UTF8).c_str()));
  }
  // Setting the selection from code sends no CBN_SELCHANGE, so the value editor is brought up by
  // the explicit call at the end.
  SendMessageW(FbItem(dialog, kFbColumn), CB_SETCURSEL, state.first_column, 0);
  SendMessageW(FbItem(dialog, kFbOperator), CB_SETCURSEL, 0, 0);
  CheckRadioButton(dialog, kFbAll, kFbAny,
                   state.filter.bool_operator == TcxFilterBoolOperator::fboOr ? kFbAny : kFbAll);
  FbShowConditions(dialog, state, state.filter.conditions.empty() ? -1 : 0);
  FbShowValueEditor(dialog, state);
}

// The state pointer is null until WM_INITDIALOG; messages that come earlier fall to the default
// case, which does not touch it.
INT_PTR CALLBACK FilterBuilderProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<FilterBuilderState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<FilterBuilderState*>(lparam);
      // Stored before the controls are made, so that notifications they send already find the
      // state.
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      SetUpForm(dialog, L"Kreator filtru", state->font, kFilterBuilderWidth, kFilterBuilderHeight);
      CreateFilterBuilderControls(dialog, *state);
      SetFocus(FbItem(dialog, kFbColumn));
      // FALSE because the focus was set here; TRUE would let the dialog manager move it to its
      // default control.
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case kFbColumn:
        case kFbOperator:
          // Other notifications, such as the list dropping down, need no work.
          if (HIWORD(wparam) == CBN_SELCHANGE) FbShowValueEditor(dialog, *state);
          return TRUE;
        case kFbAdd:
          // The result is not needed: after a refused duration the dialog simply stays open for a
          // correction.
          FbAddCondition(dialog, *state);
          return TRUE;
        case kFbRemove:
          FbRemoveCondition(dialog, *state);
          return TRUE;
        case kFbOk:
          // The AND/OR choice is read only here, while the conditions were kept up to date in
          // state->filter all along.
          state->filter.bool_operator = IsDlgButtonChecked(dialog, kFbAny) == BST_CHECKED
                                            ? TcxFilterBoolOperator::fboOr
                                            : TcxFilterBoolOperator::fboAnd;
          state->accepted = true;
          // Destroys the editor while its parent dialog still exists, so the object does not
          // outlive its window. The other two ways out do the same.
          state->duration.reset();
          EndDialog(dialog, IDOK);
          return TRUE;
        case kFbCancel:  // also Esc
          state->duration.reset();
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      state->duration.reset();
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// The captions are UTF-8 and need converting with CP_UTF8 before they go to a control.
std::string FilterOperatorCaption(TcxFilterOperator op) {
  switch (op) {
    case TcxFilterOperator::foEqual:
      return "jest równe";
    case TcxFilterOperator::foNotEqual:
      return "jest różne od";
    case TcxFilterOperator::foLess:
      return "jest mniejsze od";
    case TcxFilterOperator::foLessEqual:
      return "jest mniejsze lub równe";
    case TcxFilterOperator::foGreater:
      return "jest większe od";
    case TcxFilterOperator::foGreaterEqual:
      return "jest większe lub równe";
    case TcxFilterOperator::foLike:
      return "jest podobne do";
    case TcxFilterOperator::foBlank:
      return "jest puste";
    case TcxFilterOperator::foNonBlank:
      return "nie jest puste";
  }
  // Reached only for a value outside the cases above.
  return {};
}

// Builds the state, runs the dialog and applies the result. The form font is created here and must
// be deleted on each way out.
bool ShowFilterBuilderDialog(HWND owner, TGridView& view, TGridColumn* column) {
  // The list view's window class has to be registered before the dialog creates its controls.
  platform::InitCommonControlClasses(ICC_LISTVIEW_CLASSES);
  FilterBuilderState state{view, view.Filter(), {}, 0, CreateFormFont(), nullptr, false};
  for (int i = 0; i < view.ColumnCount(); ++i) {
    TGridColumn& candidate = view.Column(i);
    if (!candidate.CanFilter()) continue;
    // The index is taken before the push, so it counts only filterable columns: if the second of
    // three may not be filtered, the third gets index 1. When `column` is null or not filterable,
    // the first entry stays chosen.
    if (&candidate == column) state.first_column = static_cast<int>(state.columns.size());
    state.columns.push_back(&candidate);
  }
  if (state.columns.empty()) {
    DeleteObject(state.font);
    return false;
  }
  RunModalForm(owner, kFilterBuilderWidth, kFilterBuilderHeight, &FilterBuilderProcedure,
               reinterpret_cast<LPARAM>(&state));
  // Deleted only after the modal run, since the controls use the font without owning it.
  DeleteObject(state.font);
  // The moved-from filter is not read again; only the flag is returned.
  if (state.accepted) view.SetFilter(std::move(state.filter));
  return state.accepted;
}

}  // namespace framework::grid
