#pragma once

// The grid on the binary interface: what a module library gets from the API object to show a
// dataset in the program's grid form, with the header menu, the row search and the duration
// editor. Every operation returns an HRESULT; a failure leaves its text in the thread's error
// object (CheckResult raises it again). Texts are UTF-16 BSTRs, owned by the caller when passed
// in and by the receiver when handed out (also inside the records below).

#include <windows.h>

#include <cstdint>

#include "framework/api/variant.h"
#include "framework/api/vq_guids.h"
#include "framework/data/binary/dataset_intf.h"

namespace framework::grid::binary {

// Name-based identifiers of our own ("urn:ostrel:interface:<name>" in the URL namespace).
inline constexpr GUID IID_IVqGrid = {
    0x03CC8E2C, 0x2A90, 0x508E, {0x94, 0xE3, 0xAD, 0xC3, 0x11, 0xB4, 0x0D, 0xD6}};
inline constexpr GUID IID_IVqGridWindow = {
    0x7D3EF390, 0x034B, 0x5509, {0xB9, 0x6B, 0x85, 0x70, 0xAA, 0x8F, 0x51, 0x22}};

// Numbers across the interface:
// - kind of a column's values: 0 text, 1 date, 2 currency, 3 number, 4 duration;
// - alignment: 0 left, 1 right, 2 centre;
// - summary kind: 0 none, 1 sum, 2 minimum, 3 maximum, 4 count, 5 average;
// - sort order: 0 none, 1 ascending, 2 descending;
// - duration precision: 0 seconds, 1 minutes, 2 hours;
// - group footers: 0 hidden, 1 shown for expanded groups, 2 always shown;
// - grid lines: 0 both, 1 none, 2 horizontal, 3 vertical.

// A column of the grid: the dataset field it shows and how. A duration column's editor shows
// `DurationDayDigits` day digits (`MiejscNaDni`; at most 4, 6 or 7 for seconds, minutes or
// hours, so that the longest duration fits 32 bits) and stores `DurationPrecision`
// (`PrecyzjaWartosci`); the editor's own defaults are 3 and 0.
struct TVqGridColumnDef {
  BSTR Name;
  BSTR FieldName;
  BSTR Caption;
  int32_t Kind;
  int32_t Width;
  int32_t Alignment;
  int32_t FooterSummary;
  int32_t GroupSummary;
  int32_t DurationDayDigits;
  int32_t DurationPrecision;
};

// A column as the grid shows it now.
struct TVqGridColumnState {
  BSTR Caption;
  int32_t SortOrder;
  int32_t GroupIndex;  // -1: not grouped
  VqBool Visible;
  int32_t Alignment;
  int32_t Width;
};

// The view as it stands: its records (the dataset's), rows (what passes the filters, grouped
// and sorted; a group is a row too) and display options.
struct TVqGridViewState {
  int32_t RecordCount;
  int32_t RowCount;
  int32_t GroupCount;
  int32_t FocusedRow;            // -1: none
  int32_t FilterConditionCount;  // of the filter builder's filter
  VqBool FooterVisible;
  VqBool GroupByBoxVisible;
  int32_t GroupFooters;
  int32_t GridLines;
  VqBool GroupsAlwaysExpanded;
  VqBool MultiSelect;
  VqBool CellAutoHeight;
  VqBool PreviewVisible;
  VqBool FilterRowVisible;
};

// The last row search of the view (the search dialog's settings).
struct TVqGridSearchParams {
  VqBool IgnoreCase;
  BSTR Text;
  VqBool FromNextRow;
  VqBool Upward;
  VqBool AddPercentAtStart;
  VqBool AddPercentAtEnd;
};

struct IVqGridWindow;

// The program's grid unit, one object (a singleton): it makes the grid forms and keeps the
// resource strings of the grid's menus, which the product "cxGridPopupMenu" offers for
// translation from the program's start.
struct IVqGrid : IUnknown {
  // A new grid form, not shown yet.
  virtual HRESULT VQ_STDCALL NewWindow(IVqGridWindow** window) = 0;
  // The grid forms on screen, in the order they were shown.
  virtual HRESULT VQ_STDCALL GetWindowCount(int32_t* count) = 0;
  virtual HRESULT VQ_STDCALL GetWindow(int32_t index, IVqGridWindow** window) = 0;
  // A translation of a resource string by its name (for example "cxSGridSortColumnAsc"); it
  // shows wherever a registered product offers that string. An empty text drops it.
  virtual HRESULT VQ_STDCALL SetTranslation(BSTR name, BSTR text) = 0;
  // The text of a string a registered product offers: its translation or the program's own.
  // Fails for a name that no registered product offers.
  virtual HRESULT VQ_STDCALL LoadResString(BSTR name, BSTR* text) = 0;
};

// One grid form. Define it (columns, styles, dataset), then ShowModal. The form and its view
// live on the thread that shows it; an operation called from another thread while the form is
// shown runs on the form's thread.
struct IVqGridWindow : IUnknown {
  virtual HRESULT VQ_STDCALL SetCaption(BSTR caption) = 0;
  virtual HRESULT VQ_STDCALL AddColumn(const TVqGridColumnDef* column) = 0;
  // A content style: background and text colours 0x00BBGGRR.
  virtual HRESULT VQ_STDCALL AddStyle(BSTR name, uint32_t color, uint32_t text_color) = 0;
  // The styles of the even and the odd rows, by name.
  virtual HRESULT VQ_STDCALL SetContentStyles(BSTR even_style, BSTR odd_style) = 0;
  // The header menu's two names: the style "Kolorowanie" gives the odd rows, the column
  // "Opisy" shows under each row (empty: no such item).
  virtual HRESULT VQ_STDCALL SetPopupMenuNames(BSTR odd_row_style_name,
                                               BSTR preview_column_name) = 0;
  virtual HRESULT VQ_STDCALL SetFilterRowVisible(VqBool visible) = 0;
  // An open dataset made by this program (the IVqVirtualDataset factory): the grid shows its
  // records as they are now and posts an edited cell to it, then shows them again.
  virtual HRESULT VQ_STDCALL SetDataset(data::binary::IVqVirtualDataset* data_set) = 0;
  // Shows the form and runs it until it is closed; then it is hidden (it may show again).
  virtual HRESULT VQ_STDCALL ShowModal() = 0;
  // Asks the shown form to close.
  virtual HRESULT VQ_STDCALL Close() = 0;

  // The form's window while it is shown, else null.
  virtual HRESULT VQ_STDCALL GetHandle(HWND* window) = 0;
  virtual HRESULT VQ_STDCALL GetViewState(TVqGridViewState* state) = 0;
  // Columns by `order`: 0 all, as added; 1 shown, left to right; 2 grouped, by group index.
  virtual HRESULT VQ_STDCALL GetColumnCount(int32_t order, int32_t* count) = 0;
  virtual HRESULT VQ_STDCALL GetColumn(int32_t order, int32_t index, BSTR* name) = 0;
  virtual HRESULT VQ_STDCALL GetColumnState(BSTR column, TVqGridColumnState* state) = 0;
  // The record a row shows; -1 for a group row.
  virtual HRESULT VQ_STDCALL GetRowRecord(int32_t row, int32_t* record) = 0;
  // The lines of the grid's list that show a row (several with cell auto height); -1 and 0
  // when no line shows it.
  virtual HRESULT VQ_STDCALL GetRowLines(int32_t row, int32_t* first_line, int32_t* line_count) = 0;
  virtual HRESULT VQ_STDCALL GetDisplayText(int32_t record, BSTR column, BSTR* text) = 0;
  // The caller clears `value`.
  virtual HRESULT VQ_STDCALL GetValue(int32_t record, BSTR column, VqVariant* value) = 0;
  virtual HRESULT VQ_STDCALL GetSearchParams(TVqGridSearchParams* params) = 0;
  // The text the footer shows under a column: its footer summary, empty without one.
  virtual HRESULT VQ_STDCALL GetFooterText(BSTR column, BSTR* text) = 0;
};

}  // namespace framework::grid::binary
