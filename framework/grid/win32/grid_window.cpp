/*
 * Shows a grid view in a virtual list view, with optional strips for grouping above it and for the
 * footer below it. Refresh turns the view into lines and brings the list's columns, item count,
 * focus and position into step; the list then asks for text and painting through notifications.
 * Mouse and keyboard input comes in through those notifications and the list's subclass procedure,
 * changes the view, and the view's change callback leads back to Refresh. The syncing_ flag tells
 * the window's own changes to the list from the user's. Editors are closed by posted messages.
 */
#include "framework/grid/win32/grid_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "framework/grid/win32/clipboard_text.h"
#include "framework/grid/win32/column_chooser.h"
#include "framework/grid/win32/column_drag.h"
#include "framework/grid/win32/duration_edit_control.h"
#include "framework/grid/win32/filter_builder.h"
#include "framework/grid/win32/filter_row.h"
#include "framework/grid/win32/search_dialog.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

// Layout keeps the list clear of the two strips by these heights, and GroupByBoxBounds and
// FooterBounds place the strips by the same ones, so they must stay shared.
constexpr int kGroupByBoxHeight = 30;
constexpr int kFooterHeight = 22;
constexpr int kListId = 1;
constexpr int kCellEditorId = 2;
// The subclass is known by its procedure and this id together, so the destructor must pass the
// same pair to remove it.
constexpr UINT_PTR kGridListSubclass = 1;
// Posted to the grid window to close the in-place editor (wparam: 1 cancels), so that the
// editor is never destroyed inside its own key handling.
constexpr UINT kCloseCellEditorMessage = WM_APP + 2;

// The high bit of the key state means that the key is down. GetKeyState gives the state as of the
// message being handled, not the keyboard's state at this instant.
bool ControlKeyDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

// When the window cannot be made, the constructor stops before it hangs any callback on the view,
// and the list, font and measuring context are not created. Otherwise the first Refresh comes
// last, once the list, the hooks and the column drag are in place.
GridWindow::GridWindow(HWND parent, int id, const RECT& bounds, TGridView& view,
                       TcxGridPopupMenu menu, const TcxResourceStringsRepository* repository)
    : view_(view),
      menu_(std::move(menu)),
      repository_(repository),
      operations_(repository),
      header_menu_(operations_) {
  platform::InitCommonControlClasses(ICC_LISTVIEW_CLASSES);
  if (!CreateControl(L"QexGridWindow", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, parent, bounds,
                     id)) {
    return;
  }
  font_ = CreateFormFont();
  // With LVS_OWNERDATA the list stores no items: it is told a count and asks for each text with
  // LVN_GETDISPINFOW. It starts with no size, which Layout gives it during the first Refresh.
  list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | LVS_REPORT |
                              LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                          0, 0, 0, 0, Handle(), reinterpret_cast<HMENU>(kListId),
                          GetModuleHandleW(nullptr), nullptr);
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  platform::SetSubclass(list_, &GridWindow::ListProcedure, kGridListSubclass,
                        reinterpret_cast<DWORD_PTR>(this));

  // The menu is tied to this window's view, whatever view the caller's menu carried. MenuFor hands
  // out copies, so the hooks set below go along with each menu.
  menu_.view = &view_;
  menu_.hooks.set_clipboard_text = [this](const std::string& text) {
    SetClipboardText(Handle(), text);
  };
  menu_.hooks.show_search_dialog = [this](TGridView& searched, TGridColumn* column) {
    ShowViewSearchDialog(GetAncestor(Handle(), GA_ROOT), &searched, column);
    Refresh();
  };
  // The view also counts as active while the focus is in a child of the list, as it is when the
  // cell editor is open.
  menu_.hooks.active_grid_view = [this]() -> TGridView* {
    const HWND focus = GetFocus();
    return focus == list_ || IsChild(list_, focus) ? &view_ : nullptr;
  };
  // SetFocus cannot give the focus to a disabled window, and a hidden one should not take the
  // keyboard, hence the check.
  menu_.hooks.focus_view_site = [this](TGridView&) {
    if (IsWindowEnabled(list_) && IsWindowVisible(list_)) SetFocus(list_);
  };
  // A memory context holding the list's font, so that widths are measured with the font the cells
  // are painted in. It keeps the font selected for as long as it lives.
  measure_dc_ = CreateCompatibleDC(nullptr);
  SelectObject(measure_dc_, font_);
  view_.SetTextMeasurer([this](const std::string& text) {
    const std::wstring wide = platform::ToWide(text, CP_UTF8);
    SIZE size{};
    GetTextExtentPoint32W(measure_dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return static_cast<int>(size.cx);
  });
  // The group-by box is passed as a function, not as a rectangle, because it changes with the
  // window's width and with the view's setting.
  column_drag_ = std::make_unique<ColumnDrag>(view_, Handle(), HeaderWindow(), font_,
                                              [this] { return GroupByBoxBounds(); });
  view_.SetFilterBuilderHook([this](TGridView& filtered) {
    ShowFilterBuilderDialog(GetAncestor(Handle(), GA_ROOT), filtered, filtered.FocusedColumn());
    Refresh();
  });
  view_.SetOnChanged([this] { Refresh(); });
  Refresh();
}

// The view is only referenced and may live on, so the callbacks that capture this window are taken
// off first. The child windows that were given the font go next, then the measuring context that
// has it selected, and the font itself last.
GridWindow::~GridWindow() {
  view_.SetOnChanged(nullptr);
  view_.SetTextMeasurer(nullptr);
  view_.SetFilterBuilderHook(nullptr);
  cell_editor_.reset();
  filter_editor_.reset();
  column_chooser_.reset();
  column_drag_.reset();
  if (measure_dc_ != nullptr) DeleteDC(measure_dc_);
  if (list_ != nullptr)
    platform::RemoveSubclass(list_, &GridWindow::ListProcedure, kGridListSubclass);
  if (font_ != nullptr) DeleteObject(font_);
}

HWND GridWindow::HeaderWindow() const {
  return reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
}

// Gives -1 for a row outside the view, which also covers a focused row index of -1. Callers test
// for it before they index lines_.
int GridWindow::LineOfRow(int view_row) const {
  if (view_row < 0 || view_row >= static_cast<int>(lines_.line_of_row.size())) return -1;
  return lines_.line_of_row[view_row];
}

// Counts the lines of the row's own text; a preview line under it is not included. A row that is
// not found has 0 lines.
int GridWindow::LineCountOfRow(int view_row) const {
  const int line = LineOfRow(view_row);
  return line < 0 ? 0 : lines_.lines[line].parts;
}

// The order matters: the lines are rebuilt first, since the item count and the focus are taken
// from them, and the count is set before the focus, since the list can only focus an item it has.
// LVSICF_NOSCROLL keeps the scroll position when the count changes.
void GridWindow::Refresh() {
  lines_ = BuildGridLines(view_);
  if (view_.FilterRowVisible()) AddFilterRowLine(lines_);
  SyncColumns();
  SendMessageW(list_, LVM_SETITEMCOUNT, lines_.lines.size(), LVSICF_NOSCROLL);
  SyncListFocus();
  SyncColumnChooser();
  Layout();
  InvalidateRect(list_, nullptr, FALSE);
  InvalidateRect(Handle(), nullptr, TRUE);
}

// Makes the list's selection and focus follow the view's focused row. Only that row's first line
// gets the list's own state; the painter asks the view which rows are selected.
void GridWindow::SyncListFocus() {
  if (syncing_) return;
  syncing_ = true;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 applies the state to all items, so this clears whatever was selected or focused
  // before.
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  const int line = LineOfRow(view_.FocusedRowIndex());
  if (line >= 0) {
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, line, reinterpret_cast<LPARAM>(&state));
    ShowRow(view_.FocusedRowIndex());
  }
  syncing_ = false;
}

// The chooser exists just as long as the view says that it is visible: it is made, brought up to
// date or destroyed here to match.
void GridWindow::SyncColumnChooser() {
  if (!view_.CustomizationFormVisible()) {
    column_chooser_.reset();
  } else if (column_chooser_ == nullptr) {
    column_chooser_ = std::make_unique<ColumnChooser>(GetAncestor(Handle(), GA_ROOT), view_, font_);
  } else {
    column_chooser_->Refresh();
  }
}

// Columns are deleted and inserted again only when their set or order has changed; otherwise
// caption, width and alignment are updated in place. syncing_ is on meanwhile, so that the
// header's width notifications are not written back to the view as if the user had dragged them.
void GridWindow::SyncColumns() {
  const std::vector<TGridColumn*> columns = view_.VisibleColumns();
  const bool same = columns == shown_columns_;
  syncing_ = true;
  if (!same) {
    // Deleting column 0 moves the others down, and the message returns FALSE once none is left,
    // which ends the loop.
    while (SendMessageW(list_, LVM_DELETECOLUMN, 0, 0)) {
    }
  }
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    const std::wstring caption = platform::ToWide(columns[i]->Caption(), CP_UTF8);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = const_cast<wchar_t*>(caption.c_str());
    column.cx = columns[i]->Width();
    column.fmt = columns[i]->Alignment() == taRightJustify ? LVCFMT_RIGHT
                 : columns[i]->Alignment() == taCenter     ? LVCFMT_CENTER
                                                           : LVCFMT_LEFT;
    // The first column of a list view is always left-aligned; it is drawn here anyway.
    if (i == 0) column.fmt = LVCFMT_LEFT;
    SendMessageW(list_, same ? LVM_SETCOLUMNW : LVM_INSERTCOLUMNW, i,
                 reinterpret_cast<LPARAM>(&column));
  }
  // From here on a column's place in shown_columns_ equals its index in the list and the header.
  // Hit tests, clicks and text requests rely on that.
  shown_columns_ = columns;
  syncing_ = false;
}

// With a client height of 400 and both strips shown, the list starts at 30 and is 348 high, ending
// at 378 where the footer begins. In a window too low for the strips the height stops at 0 instead
// of going negative.
void GridWindow::Layout() {
  RECT client{};
  GetClientRect(Handle(), &client);
  const int top = view_.GroupByBoxVisible() ? kGroupByBoxHeight : 0;
  const int bottom = client.bottom - (view_.FooterVisible() ? kFooterHeight : 0);
  MoveWindow(list_, 0, top, client.right, std::max(0, bottom - top), TRUE);
}

// Reads the edges from the header itself, so they hold the widths as they are now. Mapping from
// the header to the list also takes in horizontal scrolling, so a left edge may be negative.
std::vector<GridCellEdges> GridWindow::CellEdges() const {
  std::vector<GridCellEdges> cells;
  const HWND header = HeaderWindow();
  for (int i = 0; i < static_cast<int>(shown_columns_.size()); ++i) {
    RECT item{};
    SendMessageW(header, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
    MapWindowPoints(header, list_, reinterpret_cast<POINT*>(&item), 2);
    cells.push_back({shown_columns_[i], item.left, item.right});
  }
  return cells;
}

// Covers one line only, even when the row has several. For a column that is not shown, the bounds
// of the whole line come back.
RECT GridWindow::CellBounds(int line, const TGridColumn& column) const {
  RECT row{};
  // LVM_GETITEMRECT reads from the left member which part of the item is wanted, so it must be set
  // before the call.
  row.left = LVIR_BOUNDS;
  SendMessageW(list_, LVM_GETITEMRECT, line, reinterpret_cast<LPARAM>(&row));
  for (const GridCellEdges& cell : CellEdges()) {
    if (cell.column == &column) return RECT{cell.left, row.top, cell.right, row.bottom};
  }
  return row;
}

// Draws only the strips, as the list is a child window that paints itself. BeginPaint and EndPaint
// must run even when both strips are hidden: they validate the window, and without them WM_PAINT
// would keep coming.
void GridWindow::Paint() {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(Handle(), &paint);
  const HGDIOBJ old = SelectObject(dc, font_);
  if (view_.GroupByBoxVisible()) PaintGroupByBox(dc, GroupByBoxBounds(), view_);
  if (view_.FooterVisible()) PaintGridFooter(dc, FooterBounds(), view_, FooterCellEdges());
  SelectObject(dc, old);
  EndPaint(Handle(), &paint);
}

RECT GridWindow::FooterBounds() const {
  if (!view_.FooterVisible()) return RECT{};
  RECT client{};
  GetClientRect(Handle(), &client);
  return RECT{0, client.bottom - kFooterHeight, client.right, client.bottom};
}

std::vector<GridCellEdges> GridWindow::FooterCellEdges() const {
  // The columns' edges in the list, moved into this window.
  POINT origin{0, 0};
  // The list's client area starts inside its sunken border. If that border is 2 pixels wide, an
  // edge at 100 in the list is at 102 here.
  MapWindowPoints(list_, Handle(), &origin, 1);
  std::vector<GridCellEdges> cells = CellEdges();
  for (GridCellEdges& cell : cells) {
    cell.left += origin.x;
    cell.right += origin.x;
  }
  return cells;
}

// Works on a copy, so that the column of one menu does not stay behind in menu_ for the next.
TcxGridPopupMenu GridWindow::MenuFor(TGridColumn* column) {
  TcxGridPopupMenu menu = menu_;
  menu.column = column;
  return menu;
}

// An open editor is committed first, because a menu command may change the very columns it lies
// over. The refresh afterwards shows whatever the command did.
void GridWindow::PopupHeaderMenu(TGridColumn& column, POINT screen) {
  CloseCellEditor(false);
  TcxGridPopupMenu menu = MenuFor(&column);
  header_menu_.Popup(Handle(), screen, menu);
  Refresh();
}

// A position of (-1, -1) means that the menu was asked for with the keyboard: it then opens for
// the focused column at the header's lower left corner. With the mouse, the column under the
// pointer counts, and beside the columns no menu opens.
void GridWindow::OnHeaderContextMenu(POINT screen) {
  TGridColumn* column = view_.FocusedColumn();
  if (screen.x != -1 || screen.y != -1) {
    HDHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(HeaderWindow(), &hit.pt);
    SendMessageW(HeaderWindow(), HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    column = hit.iItem >= 0 && hit.iItem < static_cast<int>(shown_columns_.size())
                 ? shown_columns_[hit.iItem]
                 : nullptr;
  } else {
    RECT header{};
    GetWindowRect(HeaderWindow(), &header);
    screen = POINT{header.left, header.bottom};
  }
  if (column != nullptr) PopupHeaderMenu(*column, screen);
}

// Moves the view's focus to the row that a list line belongs to. Lines with no view row, such as
// group footers and the filter row, leave the focus where it is.
void GridWindow::FocusLine(int line, bool add_to_selection) {
  if (line < 0 || line >= static_cast<int>(lines_.lines.size())) return;
  // A preview line belongs to the data row above it.
  if (lines_.lines[line].preview) --line;
  const int row = lines_.lines[line].view_row;
  if (row < 0) return;
  syncing_ = true;
  // Adding to the selection needs both the caller's wish and a view that allows several selected
  // rows; otherwise the row replaces the selection.
  view_.SelectRow(row, add_to_selection && view_.MultiSelect());
  syncing_ = false;
  InvalidateRect(list_, nullptr, FALSE);
  InvalidateRect(Handle(), nullptr, FALSE);
}

// Stops at the first and last column instead of wrapping round: with four columns and the last one
// focused, a step of 1 stays there. If the focused column is not shown, the first shown one takes
// the focus whatever the step.
void GridWindow::MoveFocusedColumn(int step) {
  if (shown_columns_.empty()) return;
  const auto found = std::find(shown_columns_.begin(), shown_columns_.end(), view_.FocusedColumn());
  const int index = found == shown_columns_.end()
                        ? 0
                        : std::clamp(static_cast<int>(found - shown_columns_.begin()) + step, 0,
                                     static_cast<int>(shown_columns_.size()) - 1);
  view_.SetFocusedColumn(shown_columns_[index]);
  InvalidateRect(list_, nullptr, FALSE);
}

// Steps by view rows, not by list lines, so one key press passes over a row's further lines, its
// preview and group footers. FocusLine changes the view, then SyncListFocus moves the list's focus
// and scrolls to the row.
void GridWindow::MoveFocusedRow(int step) {
  const int row = std::clamp(view_.FocusedRowIndex() + step, 0, view_.RowCount() - 1);
  if (row < 0 || row == view_.FocusedRowIndex()) return;
  FocusLine(LineOfRow(row), ControlKeyDown());
  SyncListFocus();
}

void GridWindow::ShowRow(int view_row) {
  const int line = LineOfRow(view_row);
  if (line < 0) return;
  // Scrolls to the row's last line and then to its first. When the row is taller than the list,
  // the second call wins and the row's beginning is what shows.
  SendMessageW(list_, LVM_ENSUREVISIBLE, line + lines_.lines[line].parts - 1, FALSE);
  SendMessageW(list_, LVM_ENSUREVISIBLE, line, FALSE);
}

RECT GridWindow::GroupByBoxBounds() const {
  if (!view_.GroupByBoxVisible()) return RECT{};
  RECT client{};
  GetClientRect(Handle(), &client);
  return RECT{0, 0, client.right, kGroupByBoxHeight};
}

void GridWindow::ToggleGroup(int line) {
  // The filter row's display row is -1, so it has to be turned away before the lookup below.
  if (line < 0 || line >= static_cast<int>(lines_.lines.size()) || IsFilterRowLine(line)) return;
  const TGridRow& row = view_.DisplayRows()[lines_.lines[line].display_row];
  if (row.kind != TGridRowKind::rkGroup) return;
  view_.SetExpanded(row.group, !view_.Groups().at(row.group).expanded);
  Refresh();
}

// Opens the editor for a duration cell, and only when there is a writer to take the result. False
// means that nothing was opened, so OnListKey can leave the key to the list.
bool GridWindow::EditFocusedCell() {
  const int record = view_.FocusedRecordIndex();
  TGridColumn* column = view_.FocusedColumn();
  if (record < 0 || column == nullptr || column->Kind() != TValueKind::vkDuration ||
      !cell_writer_) {
    return false;
  }
  CloseCellEditor(false);
  const int line = LineOfRow(view_.FocusedRowIndex());
  // The line must be scrolled into view before CellBounds measures it, or the editor would be
  // placed where the cell was.
  SendMessageW(list_, LVM_ENSUREVISIBLE, line, FALSE);
  TcxDurationEditProperties properties;
  properties.SetMiejscNaDni(column->DurationDayDigits());
  properties.SetPrecyzjaWartosci(column->DurationPrecision());
  cell_editor_ = std::make_unique<DurationEditControl>(list_, kCellEditorId,
                                                       CellBounds(line, *column), properties);
  cell_editor_->SetFont(font_);
  const Variant& value = view_.Value(record, *column);
  cell_editor_->SetDuration(value.IsNull() ? 0 : static_cast<int64_t>(value.ToNumber()));
  // Enter and Tab commit and Escape cancels, through the posted message.
  cell_editor_->SetKeyHandler([this](WPARAM key) {
    if (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB) return false;
    PostMessageW(Handle(), kCloseCellEditorMessage, key == VK_ESCAPE ? 1 : 0, 0);
    return true;
  });
  // The focus can move to another cell while the editor is open, so the cell being edited is
  // remembered apart from it.
  edited_record_ = record;
  edited_column_ = column;
  SetFocus(cell_editor_->EditWindow());
  return true;
}

// Does nothing without an open editor, so a close message that arrives late or twice does no harm.
// When the text cannot be committed, the editor stays open and takes the focus back.
void GridWindow::CloseCellEditor(bool cancel) {
  if (cell_editor_ == nullptr) return;
  if (!cancel) {
    if (!cell_editor_->Commit()) {
      SetFocus(cell_editor_->EditWindow());
      return;
    }
    const Variant value = Variant::Integer(static_cast<int32_t>(cell_editor_->Duration()));
    // The writer reloads the view: the editor goes first, with its record and column noted.
    const int record = edited_record_;
    TGridColumn* column = edited_column_;
    cell_editor_.reset();
    cell_writer_(record, *column, value);
  }
  cell_editor_.reset();
  edited_record_ = -1;
  edited_column_ = nullptr;
  // The editor is already gone here, so the list's WM_SETFOCUS does not post another close
  // message.
  SetFocus(list_);
  Refresh();
}

// Supplies a cell's text to whoever asks the list for it, as the painting is done in OnCustomDraw.
// The buffer is made an empty string first, so the early returns leave valid text behind.
void GridWindow::OnDisplayInfo(NMLVDISPINFOW& info) {
  if ((info.item.mask & LVIF_TEXT) == 0 || info.item.cchTextMax <= 0) return;
  info.item.pszText[0] = L'\0';
  if (info.item.iItem < 0 || info.item.iItem >= static_cast<int>(lines_.lines.size())) return;
  const GridLine& line = lines_.lines[info.item.iItem];
  const int index = info.item.iSubItem;
  if (index < 0 || index >= static_cast<int>(shown_columns_.size())) return;
  const TGridColumn& column = *shown_columns_[index];
  std::string text;
  const TGridRow& row = line.filter_row ? TGridRow{} : view_.DisplayRows()[line.display_row];
  if (line.filter_row) {
    text = FilterRowText(view_, column);
  } else if (line.preview) {
    if (index == 0) text = view_.DisplayText(row.record, *view_.PreviewColumn());
  } else if (row.kind == TGridRowKind::rkData && view_.CellAutoHeight()) {
    // Each line of a row of several reads its own part of the cell.
    std::vector<std::string> parts = view_.CellTextLines(row.record, column);
    // A cell may wrap into fewer lines than its row has: with two lines of text in a row of three,
    // part 2 stays empty.
    if (line.part < static_cast<int>(parts.size())) text = std::move(parts[line.part]);
  } else if (row.kind == TGridRowKind::rkData) {
    text = view_.DisplayText(row.record, column);
  } else if (row.kind == TGridRowKind::rkGroup) {
    if (index == 0) text = view_.GroupText(row.group);
  } else {
    text = view_.GroupFooterText(row.group, column);
  }
  const std::wstring wide = platform::ToWide(text, CP_UTF8);
  // wcsncpy writes no terminator when the text fills the space it is given, so the last character
  // is set by hand.
  wcsncpy(info.item.pszText, wide.c_str(), static_cast<size_t>(info.item.cchTextMax) - 1);
  info.item.pszText[info.item.cchTextMax - 1] = L'\0';
}

// Answering the first stage with CDRF_NOTIFYITEMDRAW makes the list ask again for each item.
// CDRF_SKIPDEFAULT then keeps it from drawing its own text over the painted line.
LRESULT GridWindow::OnCustomDraw(NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const int line = static_cast<int>(draw.nmcd.dwItemSpec);
      if (line < 0 || line >= static_cast<int>(lines_.lines.size())) return CDRF_DODEFAULT;
      RECT bounds{};
      bounds.left = LVIR_BOUNDS;
      SendMessageW(list_, LVM_GETITEMRECT, line, reinterpret_cast<LPARAM>(&bounds));
      const HGDIOBJ old = SelectObject(draw.nmcd.hdc, font_);
      // The filter row is painted apart, since PaintGridLine looks up a display row that it does
      // not have.
      if (IsFilterRowLine(line)) {
        PaintFilterRow(draw.nmcd.hdc, bounds, view_, CellEdges());
      } else {
        PaintGridLine(draw.nmcd.hdc, bounds, view_, lines_.lines[line], CellEdges(),
                      GetFocus() == list_);
      }
      SelectObject(draw.nmcd.hdc, old);
      return CDRF_SKIPDEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

LRESULT GridWindow::OnNotify(const NMHDR& header) {
  switch (header.code) {
    case NM_CUSTOMDRAW:
      return OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
    case LVN_GETDISPINFOW:
      OnDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      return 0;
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // Only an item that has just gained the focus counts, and only when the list moved it
      // itself; changes made by SyncListFocus are passed over.
      if (!syncing_ && (change.uNewState & LVIS_FOCUSED) != 0 &&
          (change.uOldState & LVIS_FOCUSED) == 0) {
        FocusLine(change.iItem, ControlKeyDown());
      }
      return 0;
    }
    case NM_RCLICK: {
      // Nonzero keeps the list from asking for its context menu as well.
      const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
      return OnListRightClick(click.ptAction) ? 1 : 0;
    }
    case NM_CLICK:
    case NM_DBLCLK: {
      const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
      if (click.iItem < 0) return 0;
      if (IsFilterRowLine(click.iItem)) {
        if (click.iSubItem >= 0 && click.iSubItem < static_cast<int>(shown_columns_.size()))
          OpenFilterEditor(*shown_columns_[click.iSubItem]);
        return 0;
      }
      FocusLine(click.iItem, ControlKeyDown());
      // The column is set before the double-click is handled, because EditFocusedCell opens the
      // editor on the focused column.
      if (click.iSubItem >= 0 && click.iSubItem < static_cast<int>(shown_columns_.size()))
        view_.SetFocusedColumn(shown_columns_[click.iSubItem]);
      InvalidateRect(list_, nullptr, FALSE);
      if (header.code == NM_DBLCLK) {
        ToggleGroup(click.iItem);
        EditFocusedCell();
      }
      return 0;
    }
    default:
      return 0;
  }
}

// Returns true when the key was used, which keeps it from the list's own handling. The filter row
// has the first say; after that, Left and Right close and open a group on a group row and move
// between columns elsewhere.
bool GridWindow::OnListKey(WPARAM key) {
  if (OnFilterRowKey(key)) return true;
  const int line = LineOfRow(view_.FocusedRowIndex());
  const bool on_group = line >= 0 && view_.DisplayRows()[lines_.lines[line].display_row].kind ==
                                         TGridRowKind::rkGroup;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
      MoveFocusedRow(key == VK_DOWN ? 1 : -1);
      return true;
    case VK_LEFT:
    case VK_RIGHT:
      if (on_group) {
        view_.SetExpanded(view_.DisplayRows()[lines_.lines[line].display_row].group,
                          key == VK_RIGHT);
        Refresh();
      } else {
        MoveFocusedColumn(key == VK_RIGHT ? 1 : -1);
      }
      return true;
    case VK_RETURN:
      if (on_group) {
        ToggleGroup(line);
        return true;
      }
      return EditFocusedCell();
    case VK_F2:
      return EditFocusedCell();
    default:
      return false;
  }
}

LRESULT CALLBACK GridWindow::ListProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                           UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<GridWindow*>(data);
  switch (message) {
    case WM_GETDLGCODE:
      // Enter opens the cell editor or a group: the dialog manager leaves it to the list.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS |
             platform::DefaultSubclassProc(window, message, wparam, lparam);
    case WM_KEYDOWN:
      if (self->OnListKey(wparam)) return 0;
      break;
    case WM_CONTEXTMENU:
      // The header is a child of the list, so its unhandled context menu request reaches the list
      // first, with the header as the sender.
      if (reinterpret_cast<HWND>(wparam) == self->HeaderWindow()) {
        self->OnHeaderContextMenu(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        return 0;
      }
      if (reinterpret_cast<HWND>(wparam) == window &&
          self->OnListContextMenu(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)})) {
        return 0;
      }
      break;
    case WM_SETFOCUS:
      // The focus coming back to the list means that the user has left an open editor. The 0 makes
      // CloseCellEditor commit what was typed.
      if (self->cell_editor_ != nullptr)
        PostMessageW(self->Handle(), kCloseCellEditorMessage, 0, 0);
      if (self->filter_editor_ != nullptr)
        PostMessageW(self->Handle(), kCloseFilterEditorMessage, 1, 0);
      break;
    // The header notifies its parent, which is the list and not the grid window, so its messages
    // can only be caught here.
    case WM_NOTIFY: {
      // The header's width changes: the column keeps what the user dragged.
      const auto* header = reinterpret_cast<const NMHEADERW*>(lparam);
      if (header->hdr.hwndFrom == self->HeaderWindow() && header->hdr.code == HDN_ITEMCHANGEDW &&
          !self->syncing_ && header->pitem != nullptr && (header->pitem->mask & HDI_WIDTH) != 0 &&
          header->iItem >= 0 && header->iItem < static_cast<int>(self->shown_columns_.size())) {
        // The list takes in the new width first, so that it is up to date if the change to the
        // view leads to a refresh.
        const LRESULT result = platform::DefaultSubclassProc(window, message, wparam, lparam);
        self->syncing_ = true;
        self->shown_columns_[header->iItem]->SetWidth(header->pitem->cxy);
        self->syncing_ = false;
        // The footer's cells follow the header's edges, so the strip has to be painted again.
        InvalidateRect(self->Handle(), nullptr, FALSE);
        return result;
      }
      break;
    }
    default:
      break;
  }
  return platform::DefaultSubclassProc(window, message, wparam, lparam);
}

LRESULT GridWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->hwndFrom == list_) return OnNotify(*header);
      break;
    }
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wparam) == HeaderWindow()) {
        OnHeaderContextMenu(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        return 0;
      }
      // The sender is this window itself when the click fell outside the list, so
      // OnFooterContextMenu is asked whether the point is its own.
      if (reinterpret_cast<HWND>(wparam) == Handle() &&
          OnFooterContextMenu(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)})) {
        return 0;
      }
      break;
    case kCloseCellEditorMessage:
      CloseCellEditor(wparam != 0);
      return 0;
    case kCloseFilterEditorMessage:
      CloseFilterEditor(wparam != 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      // Mouse messages can arrive before the constructor has made the column drag, hence the null
      // check; those it does not use go on to the base class.
      if (column_drag_ != nullptr && column_drag_->OnGridMouse(message, lparam)) return 0;
      break;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_SETFOCUS:
      // The list handles the keys, so the focus is passed straight on to it.
      SetFocus(list_);
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      break;
  }
  return ControlWindow::HandleMessage(message, wparam, lparam);
}

}  // namespace framework::grid
