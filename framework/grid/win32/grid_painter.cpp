#include "framework/grid/win32/grid_painter.h"

#include <string>

#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

constexpr int kGridCellPadding = 3;
constexpr int kGroupIndent = 16;
constexpr COLORREF kGroupRowColor = RGB(228, 228, 228);
constexpr COLORREF kGroupFooterColor = RGB(242, 238, 214);
constexpr COLORREF kFooterColor = RGB(236, 236, 236);
constexpr COLORREF kGridLineColor = RGB(208, 208, 208);
constexpr COLORREF kPreviewTextColor = RGB(64, 80, 160);

void FillGridRect(HDC dc, const RECT& bounds, COLORREF color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &bounds, nullptr, 0, nullptr);
}

UINT AlignmentFormat(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return DT_RIGHT;
    case taCenter:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

void DrawGridText(HDC dc, const std::string& text, RECT bounds, UINT format, COLORREF color) {
  bounds.left += kGridCellPadding;
  bounds.right -= kGridCellPadding;
  SetTextColor(dc, color);
  SetBkMode(dc, TRANSPARENT);
  const std::wstring wide = platform::ToWide(text, CP_UTF8);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &bounds,
            format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void DrawGridLines(HDC dc, const RECT& bounds, TcxGridLines lines,
                   const std::vector<GridCellEdges>& cells) {
  const HPEN pen = CreatePen(PS_SOLID, 1, kGridLineColor);
  const HGDIOBJ old = SelectObject(dc, pen);
  if (lines == TcxGridLines::glBoth || lines == TcxGridLines::glHorizontal) {
    MoveToEx(dc, bounds.left, bounds.bottom - 1, nullptr);
    LineTo(dc, bounds.right, bounds.bottom - 1);
  }
  if (lines == TcxGridLines::glBoth || lines == TcxGridLines::glVertical) {
    for (const GridCellEdges& cell : cells) {
      MoveToEx(dc, cell.right - 1, bounds.top, nullptr);
      LineTo(dc, cell.right - 1, bounds.bottom);
    }
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

RECT CellRect(const RECT& line, const GridCellEdges& cell) {
  return RECT{cell.left, line.top, cell.right, line.bottom};
}

// The colours of a data row: the selection's, else the odd or even content style's.
void DataRowColors(const TGridView& view, int view_row, bool selected, bool focused_window,
                   COLORREF& back, COLORREF& text) {
  if (selected) {
    back = GetSysColor(focused_window ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    text = GetSysColor(focused_window ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    return;
  }
  const TcxStyle* style = view_row % 2 == 1 ? view.ContentOddStyle() : view.ContentEvenStyle();
  back = style != nullptr ? static_cast<COLORREF>(style->color) : GetSysColor(COLOR_WINDOW);
  text =
      style != nullptr ? static_cast<COLORREF>(style->text_color) : GetSysColor(COLOR_WINDOWTEXT);
}

void PaintDataRow(HDC dc, const RECT& bounds, const TGridView& view, const GridLine& line,
                  const std::vector<GridCellEdges>& cells, bool focused_window) {
  const TGridRow& row = view.DisplayRows()[line.display_row];
  COLORREF back = 0;
  COLORREF text = 0;
  DataRowColors(view, line.view_row, view.IsRowSelected(line.view_row), focused_window, back, text);
  FillGridRect(dc, bounds, back);
  for (const GridCellEdges& cell : cells) {
    RECT box = CellRect(bounds, cell);
    if (&cell == &cells.front()) box.left += row.level * kGroupIndent;
    DrawGridText(dc, view.DisplayText(row.record, *cell.column), box,
                 AlignmentFormat(cell.column->Alignment()), text);
  }
  if (line.view_row == view.FocusedRowIndex() && view.FocusedColumn() != nullptr) {
    for (const GridCellEdges& cell : cells) {
      if (cell.column != view.FocusedColumn()) continue;
      RECT box = CellRect(bounds, cell);
      InflateRect(&box, -1, -1);
      DrawFocusRect(dc, &box);
    }
  }
  DrawGridLines(dc, bounds, view.GridLines(), cells);
}

void PaintGroupRow(HDC dc, const RECT& bounds, const TGridView& view, const GridLine& line,
                   bool focused_window) {
  const TGridRow& row = view.DisplayRows()[line.display_row];
  const TGridGroup& group = view.Groups().at(row.group);
  const bool selected = view.IsRowSelected(line.view_row);
  FillGridRect(
      dc, bounds,
      selected ? GetSysColor(focused_window ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : kGroupRowColor);
  const std::string caption = std::string(group.expanded ? "[-] " : "[+] ") +
                              view.Column(group.column).Caption() + ": " +
                              view.GroupText(row.group) + " (" + std::to_string(group.count) + ")";
  RECT box = bounds;
  box.left += row.level * kGroupIndent;
  DrawGridText(dc, caption, box, DT_LEFT,
               selected && focused_window ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
}

void PaintSummaries(HDC dc, const RECT& bounds, const TGridView& view, int group,
                    const std::vector<GridCellEdges>& cells) {
  for (const GridCellEdges& cell : cells) {
    const TcxSummaryKind kind =
        group < 0 ? cell.column->FooterSummaryKind() : cell.column->GroupSummaryKind();
    if (kind == TcxSummaryKind::skNone) continue;
    const Variant value =
        group < 0 ? view.FooterSummary(*cell.column) : view.GroupSummary(group, *cell.column);
    DrawGridText(dc, view.SummaryText(value, *cell.column, kind), CellRect(bounds, cell),
                 AlignmentFormat(cell.column->Alignment()), RGB(0, 0, 0));
  }
}

}  // namespace

void PaintGridLine(HDC dc, const RECT& bounds, const TGridView& view, const GridLine& line,
                   const std::vector<GridCellEdges>& cells, bool focused_window) {
  const TGridRow& row = view.DisplayRows()[line.display_row];
  if (line.preview) {
    FillGridRect(dc, bounds, GetSysColor(COLOR_WINDOW));
    RECT box = bounds;
    box.left += row.level * kGroupIndent + kGroupIndent;
    DrawGridText(dc, view.DisplayText(row.record, *view.PreviewColumn()), box, DT_LEFT,
                 kPreviewTextColor);
    DrawGridLines(
        dc, bounds,
        view.GridLines() == TcxGridLines::glVertical ? TcxGridLines::glNone : view.GridLines(), {});
    return;
  }
  switch (row.kind) {
    case TGridRowKind::rkData:
      PaintDataRow(dc, bounds, view, line, cells, focused_window);
      return;
    case TGridRowKind::rkGroup:
      PaintGroupRow(dc, bounds, view, line, focused_window);
      return;
    case TGridRowKind::rkGroupFooter:
      FillGridRect(dc, bounds, kGroupFooterColor);
      PaintSummaries(dc, bounds, view, row.group, cells);
      return;
  }
}

void PaintGridFooter(HDC dc, const RECT& bounds, const TGridView& view,
                     const std::vector<GridCellEdges>& cells) {
  FillGridRect(dc, bounds, kFooterColor);
  PaintSummaries(dc, bounds, view, -1, cells);
  DrawGridLines(dc, bounds, TcxGridLines::glVertical, cells);
}

void PaintGroupByBox(HDC dc, const RECT& bounds, const TGridView& view) {
  FillGridRect(dc, bounds, GetSysColor(COLOR_APPWORKSPACE));
  int left = bounds.left + 6;
  for (const TGridColumn* column : view.GroupedColumns()) {
    const std::wstring caption = platform::ToWide(column->Caption(), CP_UTF8);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    RECT box{left, bounds.top + 4, left + size.cx + 2 * 6, bounds.bottom - 4};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawGridText(dc, column->Caption(), box, DT_CENTER, GetSysColor(COLOR_BTNTEXT));
    left = box.right + 4;
  }
}

}  // namespace framework::grid
