/*
 * Provides the filter row at the top of a grid: its line among the grid's lines, its painting and
 * the editor opened over one of its cells. The view holds the values; FilterRowText turns them
 * into text for both the painter and the plain editor. A FilterRowEditor holds either a
 * DurationEditControl or a subclassed plain edit and reports Enter, Tab and Esc through its close
 * callback, without closing itself. What was typed reaches the view only when Apply is called.
 */
#include "framework/grid/win32/filter_row.h"

#include <algorithm>

#include "framework/grid/cell_values.h"
#include "framework/grid/duration_edit.h"
#include "framework/grid/win32/duration_edit_control.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

constexpr COLORREF kFilterRowColor = RGB(255, 251, 228);
constexpr COLORREF kFilterRowLockedColor = RGB(236, 236, 236);
constexpr COLORREF kFilterRowLineColor = RGB(208, 208, 208);
constexpr COLORREF kFilterRowHintColor = RGB(128, 128, 128);
constexpr int kFilterRowPadding = 3;
// Identifies the subclass together with its procedure, so removal must pass the same number as
// SetSubclass.
constexpr UINT_PTR kFilterEditSubclass = 1;
constexpr wchar_t kFilterRowHint[] = L"Wpisz wartość, aby filtrować wiersze";

// An opaque text call with no text fills the rectangle, which saves creating and deleting a brush.
// It leaves the DC's background colour changed.
void FillFilterRect(HDC dc, const RECT& bounds, COLORREF color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &bounds, nullptr, 0, nullptr);
}

// Takes the bounds by value, so the padding does not alter the caller's rectangle. DT_NOPREFIX
// shows an ampersand in a value as it is instead of underlining the next letter.
void DrawFilterText(HDC dc, const std::wstring& text, RECT bounds, UINT format, COLORREF color) {
  bounds.left += kFilterRowPadding;
  bounds.right -= kFilterRowPadding;
  SetTextColor(dc, color);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
            format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// A narrow cell's editor grows to show the whole mask beside its buttons, to the left where
// the list ends.
RECT FitFilterEditorBounds(HWND parent, RECT bounds, const std::string& mask, HFONT font) {
  constexpr int kButtonsAndBorders = 17 + 12;
  const HDC dc = GetDC(parent);
  // The editor's font must be selected before measuring, or the width would be that of the DC's
  // default font.
  const HGDIOBJ old = SelectObject(dc, font);
  const std::wstring wide = platform::ToWide(mask, CP_UTF8);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(parent, dc);
  const int width = static_cast<int>(size.cx) + kButtonsAndBorders;
  if (bounds.right - bounds.left >= width) return bounds;
  RECT client{};
  GetClientRect(parent, &client);
  bounds.right = bounds.left + width;
  // Shifts left by the overhang, but not past the parent's left edge. With a client width of 300,
  // an editor 80 wide at 250 ends at 330 and moves by -30 to 220; one 400 wide at 10 moves by only
  // -10 and still extends past the right edge.
  if (bounds.right > client.right)
    OffsetRect(&bounds, std::max<LONG>(client.right - bounds.right, -bounds.left), 0);
  return bounds;
}

}  // namespace

int FocusedListLine(HWND list) {
  return static_cast<int>(
      SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void AddFilterRowLine(GridLines& lines) {
  GridLine filter_line;
  filter_line.filter_row = true;
  lines.lines.insert(lines.lines.begin(), filter_line);
  for (int& line : lines.line_of_row) ++line;
}

// Values typed as text come back unchanged; others, such as a duration's integer, go through the
// column's format.
std::string FilterRowText(const TGridView& view, const TGridColumn& column) {
  const Variant value = view.FilterRowValue(column);
  if (value.IsNull()) return {};
  if (value.IsText()) return value.text();
  return CellText(value, column.CellFormat(), view.Format());
}

// Paints from back to front: row colour, then each cell with its separator, then the hint and the
// bottom line. A different order would let the fills cover the lines.
void PaintFilterRow(HDC dc, const RECT& bounds, const TGridView& view,
                    const std::vector<GridCellEdges>& cells) {
  FillFilterRect(dc, bounds, kFilterRowColor);
  const HPEN pen = CreatePen(PS_SOLID, 1, kFilterRowLineColor);
  const HGDIOBJ old = SelectObject(dc, pen);
  for (const GridCellEdges& cell : cells) {
    const RECT box{cell.left, bounds.top, cell.right, bounds.bottom};
    if (!cell.column->CanFilter()) {
      FillFilterRect(dc, box, kFilterRowLockedColor);
    } else {
      const UINT format = cell.column->Alignment() == taRightJustify ? DT_RIGHT
                          : cell.column->Alignment() == taCenter     ? DT_CENTER
                                                                     : DT_LEFT;
      DrawFilterText(dc, platform::ToWide(FilterRowText(view, *cell.column), CP_UTF8), box, format,
                     GetSysColor(COLOR_WINDOWTEXT));
    }
    // The separator takes the cell's last pixel column, so it stays inside the cell and is drawn
    // after the cell's fill.
    MoveToEx(dc, cell.right - 1, bounds.top, nullptr);
    LineTo(dc, cell.right - 1, bounds.bottom);
  }
  // Without conditions the cells have no text of their own, so the hint can run across all of
  // them.
  if (view.FilterRowConditions().empty()) {
    DrawFilterText(dc, kFilterRowHint, bounds, DT_LEFT, kFilterRowHintColor);
  }
  MoveToEx(dc, bounds.left, bounds.bottom - 1, nullptr);
  LineTo(dc, bounds.right, bounds.bottom - 1);
  // A pen must not be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Creates one of the two editors by the column's kind; the other member stays null, and the
// remaining methods tell by that which is in use.
FilterRowEditor::FilterRowEditor(HWND parent, int id, const RECT& bounds, TGridView& view,
                                 TGridColumn& column, HFONT font, CloseRequest close)
    : view_(view), column_(column), close_(std::move(close)) {
  const Variant value = view.FilterRowValue(column);
  if (column.Kind() == TValueKind::vkDuration) {
    TcxDurationEditProperties properties;
    properties.SetMiejscNaDni(column.DurationDayDigits());
    properties.SetPrecyzjaWartosci(column.DurationPrecision());
    // The bounds are fitted to the text of the duration 0 in the column's mask, so a narrow column
    // still shows the whole mask.
    duration_ = std::make_unique<DurationEditControl>(
        parent, id, FitFilterEditorBounds(parent, bounds, properties.FormatValue(0), font),
        properties);
    duration_->SetFont(font);
    duration_->SetDuration(0);
    if (!value.IsNull()) {
      // A text value is parsed with the column's precision; any other is taken as the duration
      // number itself.
      duration_->SetDuration(value.IsText()
                                 ? ParseDuration(value.text(), column.DurationPrecision())
                                 : static_cast<int64_t>(value.ToNumber()));
    }
    // Returning true marks the key as handled; other keys stay with the duration editor. Enter and
    // Tab ask to apply, Esc asks to cancel.
    duration_->SetKeyHandler([this](WPARAM key) {
      if (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB) return false;
      close_(key != VK_ESCAPE);
      return true;
    });
    return;
  }
  edit_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", platform::ToWide(FilterRowText(view, column), CP_UTF8).c_str(),
      WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, bounds.left, bounds.top, bounds.right - bounds.left,
      bounds.bottom - bounds.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      GetModuleHandleW(nullptr), nullptr);
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Selects the whole text, so that typing replaces the old value.
  SendMessageW(edit_, EM_SETSEL, 0, -1);
  // The subclass keeps a raw pointer to this object, which therefore must stay at its address
  // until the destructor removes the subclass.
  platform::SetSubclass(edit_, &FilterRowEditor::EditProcedure, kFilterEditSubclass,
                        reinterpret_cast<DWORD_PTR>(this));
}

// The subclass goes first, so messages sent while the window is destroyed no longer reach this
// object. The duration editor is released by its unique_ptr.
FilterRowEditor::~FilterRowEditor() {
  if (edit_ != nullptr) {
    platform::RemoveSubclass(edit_, &FilterRowEditor::EditProcedure, kFilterEditSubclass);
    DestroyWindow(edit_);
  }
}

HWND FilterRowEditor::FocusWindow() const {
  return duration_ != nullptr ? duration_->EditWindow() : edit_;
}

bool FilterRowEditor::Apply() {
  const HWND window = FocusWindow();
  const int length = GetWindowTextLengthW(window);
  // An empty text means no condition, and is checked first so that it never goes through the
  // duration editor's Commit.
  if (length == 0) {
    view_.SetFilterRowValue(column_, Variant::Null());
    return true;
  }
  if (duration_ != nullptr) {
    // Commit writes the typed text back before Duration() is read; after a refusal the view's
    // value is left alone.
    if (!duration_->Commit()) return false;
    view_.SetFilterRowValue(column_, Variant::Integer(static_cast<int32_t>(duration_->Duration())));
    return true;
  }
  // One more character for the terminator that GetWindowTextW writes; the resize then cuts the
  // text to the length actually copied.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  view_.SetFilterRowValue(column_, Variant::String(platform::ToUtf8(text)));
  return true;
}

LRESULT CALLBACK FilterRowEditor::EditProcedure(HWND window, UINT message, WPARAM wparam,
                                                LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<FilterRowEditor*>(data);
  switch (message) {
    case WM_GETDLGCODE:
      // Claims all keys, so that a dialog-style message loop passes Enter, Esc and Tab to the edit
      // instead of acting on them.
      return DLGC_WANTALLKEYS | platform::DefaultSubclassProc(window, message, wparam, lparam);
    case WM_KEYDOWN:
      if (wparam == VK_RETURN || wparam == VK_ESCAPE || wparam == VK_TAB) {
        // This runs inside the edit's own key message, so the callback must post its request:
        // destroying the editor here would pull the window away under its procedure.
        self->close_(wparam != VK_ESCAPE);
        return 0;
      }
      break;
    case WM_CHAR:
      // Enter, Esc and Tab were handled as keys: no beep, no tab character.
      if (wparam == L'\r' || wparam == 0x1B || wparam == L'\t') return 0;
      break;
    default:
      break;
  }
  return platform::DefaultSubclassProc(window, message, wparam, lparam);
}

}  // namespace framework::grid
