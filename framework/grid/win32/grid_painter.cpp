/*
 * Paints the grid with plain GDI calls, reading the content from the view at each call and keeping
 * nothing between calls. PaintGridLine picks the drawing by the kind of line, while the footer
 * strip and the group footers share one routine for their summaries. The small helpers for fills
 * and text leave their colours set in the device context, so a caller must not count on the
 * colours it had. The font is the one the caller has selected.
 */
#include "framework/grid/win32/grid_painter.h"

#include <string>

#include "framework/grid/win32/group_by_box.h"
#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

constexpr int kGridCellPadding = kGridCellTextMargin;
constexpr int kGroupIndent = kGridLevelIndent;
constexpr COLORREF kGroupRowColor = RGB(228, 228, 228);
constexpr COLORREF kGroupFooterColor = RGB(242, 238, 214);
constexpr COLORREF kFooterColor = RGB(236, 236, 236);
constexpr COLORREF kGridLineColor = RGB(208, 208, 208);
constexpr COLORREF kPreviewTextColor = RGB(64, 80, 160);

// An opaque ExtTextOutW with no text fills the rectangle with the background colour, so no brush
// has to be made and deleted.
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

// The bounds are a copy, so the padding does not reach the caller's rectangle. DT_NOPREFIX shows
// an ampersand as it stands instead of underlining the next letter, and text that is too wide ends
// in an ellipsis.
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
    // A rectangle's bottom edge lies just outside it, so the line goes one pixel higher: for
    // bounds from 40 to 60 it is drawn at 59.
    MoveToEx(dc, bounds.left, bounds.bottom - 1, nullptr);
    LineTo(dc, bounds.right, bounds.bottom - 1);
  }
  if (lines == TcxGridLines::glBoth || lines == TcxGridLines::glVertical) {
    for (const GridCellEdges& cell : cells) {
      MoveToEx(dc, cell.right - 1, bounds.top, nullptr);
      LineTo(dc, cell.right - 1, bounds.bottom);
    }
  }
  // A pen must not be deleted while it is selected into a device context, so the old one goes back
  // first.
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
  // The view's row index counts group rows too, so a group row takes its turn in the striping.
  const TcxStyle* style = view_row % 2 == 1 ? view.ContentOddStyle() : view.ContentEvenStyle();
  back = style != nullptr ? static_cast<COLORREF>(style->color) : GetSysColor(COLOR_WINDOW);
  text =
      style != nullptr ? static_cast<COLORREF>(style->text_color) : GetSysColor(COLOR_WINDOWTEXT);
}

// A cell's text with cell auto height: its wrapped lines from the top, one list line each.
void DrawWrappedCellText(HDC dc, const TGridView& view, int record, const GridCellEdges& cell,
                         RECT box, int line_height, COLORREF color) {
  box.bottom = box.top + line_height;
  for (const std::string& text : view.CellTextLines(record, *cell.column)) {
    DrawGridText(dc, text, box, AlignmentFormat(cell.column->Alignment()), color);
    OffsetRect(&box, 0, line_height);
  }
}

// A data row of several lines is drawn whole by each of its lines, clipped to that line.
void PaintDataRow(HDC dc, const RECT& line_bounds, const TGridView& view, const GridLine& line,
                  const std::vector<GridCellEdges>& cells, bool focused_window) {
  const TGridRow& row = view.DisplayRows()[line.display_row];
  const int line_height = line_bounds.bottom - line_bounds.top;
  RECT bounds = line_bounds;
  bounds.top -= line.part * line_height;
  bounds.bottom = bounds.top + line.parts * line_height;
  // Restoring the saved state removes the clip region; left in place, it would cut off the lines
  // painted next into the same context.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, line_bounds.left, line_bounds.top, line_bounds.right, line_bounds.bottom);
  COLORREF back = 0;
  COLORREF text = 0;
  DataRowColors(view, line.view_row, view.IsRowSelected(line.view_row), focused_window, back, text);
  FillGridRect(dc, bounds, back);
  for (const GridCellEdges& cell : cells) {
    RECT box = CellRect(bounds, cell);
    // Only the first cell's text moves in by the group level; its edges stay, so the vertical
    // lines keep to the columns.
    if (&cell == &cells.front()) box.left += row.level * kGroupIndent;
    if (view.CellAutoHeight()) {
      DrawWrappedCellText(dc, view, row.record, cell, box, line_height, text);
    } else {
      DrawGridText(dc, view.DisplayText(row.record, *cell.column), box,
                   AlignmentFormat(cell.column->Alignment()), text);
    }
  }
  // DrawFocusRect inverts pixels, so a second call at the same place would erase the frame; the
  // fill above gives it a fresh background each time.
  if (line.view_row == view.FocusedRowIndex() && view.FocusedColumn() != nullptr) {
    for (const GridCellEdges& cell : cells) {
      if (cell.column != view.FocusedColumn()) continue;
      RECT box = CellRect(bounds, cell);
      InflateRect(&box, -1, -1);
      DrawFocusRect(dc, &box);
    }
  }
  // The horizontal line lies at the bottom of the whole row, so the clip lets it through only on
  // the row's last part.
  DrawGridLines(dc, bounds, view.GridLines(), cells);
  RestoreDC(dc, saved);
}

void PaintGroupRow(HDC dc, const RECT& bounds, const TGridView& view, const GridLine& line,
                   bool focused_window) {
  const TGridRow& row = view.DisplayRows()[line.display_row];
  const TGridGroup& group = view.Groups().at(row.group);
  const bool selected = view.IsRowSelected(line.view_row);
  FillGridRect(
      dc, bounds,
      selected ? GetSysColor(focused_window ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : kGroupRowColor);
  // An expanded group with a count of 12 reads, for instance, "[-] City: Oslo (12)".
  const std::string caption = std::string(group.expanded ? "[-] " : "[+] ") +
                              view.Column(group.column).Caption() + ": " +
                              view.GroupText(row.group) + " (" + std::to_string(group.count) + ")";
  RECT box = bounds;
  box.left += row.level * kGroupIndent;
  DrawGridText(dc, caption, box, DT_LEFT,
               selected && focused_window ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
}

// A negative group stands for the whole view's footer; otherwise it is the index of the group
// whose summaries are drawn.
void PaintSummaries(HDC dc, const RECT& bounds, const TGridView& view, int group,
                    const std::vector<GridCellEdges>& cells) {
  for (const GridCellEdges& cell : cells) {
    const std::string text =
        group < 0 ? view.FooterText(*cell.column) : view.GroupFooterText(group, *cell.column);
    if (text.empty()) continue;
    DrawGridText(dc, text, CellRect(bounds, cell), AlignmentFormat(cell.column->Alignment()),
                 RGB(0, 0, 0));
  }
}

}  // namespace

void PaintGridLine(HDC dc, const RECT& bounds, const TGridView& view, const GridLine& line,
                   const std::vector<GridCellEdges>& cells, bool focused_window) {
  // The filter row has no display row (-1), so it must not be passed in here.
  const TGridRow& row = view.DisplayRows()[line.display_row];
  if (line.preview) {
    FillGridRect(dc, bounds, GetSysColor(COLOR_WINDOW));
    RECT box = bounds;
    // One step deeper than the data row's own text: at level 2 the preview starts after three
    // indents.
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
  // The strip has its column lines whatever lines the view asks for in its rows.
  DrawGridLines(dc, bounds, TcxGridLines::glVertical, cells);
}

void PaintGroupByBox(HDC dc, const RECT& bounds, const TGridView& view) {
  FillGridRect(dc, bounds, GetSysColor(COLOR_APPWORKSPACE));
  for (GroupByBoxItem& item : GroupByBoxLayout(dc, bounds, view)) {
    DrawFrameControl(dc, &item.bounds, DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawGridText(dc, item.column->Caption(), item.bounds, DT_CENTER, GetSysColor(COLOR_BTNTEXT));
  }
}

}  // namespace framework::grid
