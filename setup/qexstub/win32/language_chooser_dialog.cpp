/*
 * Builds the language chooser's dialog template in memory, runs it modally and turns its end into
 * an index or nullopt. ShowLanguageChooser writes the template and passes a ChooserState to the
 * dialog procedure, which fills the controls when the dialog starts and stores the choice on OK.
 * The template's sizes are only placeholders; PlaceControls sets the real ones in pixels before
 * the dialog is shown.
 */
#include "setup/qexstub/win32/language_chooser_dialog.h"

#include <commctrl.h>

#include <cstdint>
#include <cwchar>

#include "platform/win32/program_icon.h"

namespace qex {
namespace {

constexpr int kLabelId = 100;
constexpr int kComboId = 101;
// The two pictures share one place; the Windows version decides which of them is visible.
constexpr int kNewPictureId = 102;
constexpr int kOldPictureId = 103;

// Class atoms of the standard controls in a dialog template.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kComboBoxClass = 0x0085;

// Places in client pixels: left, top, width, height.
struct Place {
  int id;
  int left, top, width, height;
};
// The height of 200 for the combo box includes its dropped-down list, so it may reach past the
// dialog's bottom edge.
constexpr Place kPlaces[] = {
    {kLabelId, 56, 16, 169, 33}, {kComboId, 56, 56, 169, 200},    {IDOK, 72, 88, 75, 25},
    {IDCANCEL, 152, 88, 75, 25}, {kOldPictureId, 16, 16, 32, 32}, {kNewPictureId, 16, 16, 32, 32},
};
constexpr int kChooserWidth = 241;
constexpr int kChooserHeight = 127;

// A dialog template in memory: DLGTEMPLATE, its items, each DWORD-aligned.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, int items) {
    Align();
    DLGTEMPLATE header{};
    header.style = style;
    // Must equal the number of Item calls that follow, since the system reads that many items from
    // the bytes.
    header.cdit = static_cast<WORD>(items);
    Append(&header, sizeof header);
    Word(0);  // no menu
    Word(0);  // standard dialog class
    Word(0);  // caption set later
    // The size and the font name are expected here only because the style contains DS_SETFONT.
    Word(8);  // point size of the font
    Text(L"Tahoma");
  }

  void Item(DWORD style, int id, WORD window_class) {
    Align();
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.id = static_cast<WORD>(id);
    item.cx = 10;
    item.cy = 10;
    Append(&item, sizeof item);
    // Says that a class atom follows instead of a class name.
    Word(0xFFFF);
    Word(window_class);
    Word(0);  // text set later
    Word(0);  // no creation data
  }

  // Valid only until the next append, which may move the bytes.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void Append(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  void Word(WORD w) { Append(&w, sizeof w); }
  void Text(const wchar_t* text) { Append(text, (wcslen(text) + 1) * sizeof(wchar_t)); }
  // The header with its font takes 18 + 8 + 14 = 40 bytes, so the first item needs no padding.
  // That item takes 26 and ends at 66, so two zero bytes put the next one at 68.
  void Align() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }

  std::vector<uint8_t> bytes_;
};

// Lives on the stack of ShowLanguageChooser; the pointers stay good because the dialog is modal
// and ends before that function returns.
struct ChooserState {
  const std::vector<std::string>* languages;
  int selected;
  const LanguageChooserTexts* texts;
  bool windows_xp_or_later;
  int chosen = -1;
};

void PlaceControls(HWND dialog) {
  RECT frame{0, 0, kChooserWidth, kChooserHeight};
  // Grows the client size by the caption and borders of the dialog's own style; otherwise they
  // would be taken out of the 241 by 127 pixels.
  AdjustWindowRectEx(&frame, GetWindowLongA(dialog, GWL_STYLE), FALSE,
                     GetWindowLongA(dialog, GWL_EXSTYLE));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
  for (const Place& place : kPlaces) {
    MoveWindow(GetDlgItem(dialog, place.id), place.left, place.top, place.width, place.height,
               FALSE);
  }
}

INT_PTR CALLBACK ChooserProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* state = reinterpret_cast<ChooserState*>(lparam);
      // Kept with the window because WM_COMMAND does not carry the pointer.
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      PlaceControls(dialog);
      SetWindowTextA(dialog, state->texts->Caption.c_str());
      SetDlgItemTextA(dialog, kLabelId, state->texts->Prompt.c_str());
      SetDlgItemTextA(dialog, IDOK, state->texts->Ok.c_str());
      SetDlgItemTextA(dialog, IDCANCEL, state->texts->Cancel.c_str());
      HWND combo = GetDlgItem(dialog, kComboId);
      for (const std::string& language : *state->languages) {
        // The box has no CBS_SORT style, so its positions match the indexes in the caller's list.
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(language.c_str()));
      }
      SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(state->selected), 0);
      HICON icon = LoadIconA(nullptr, IDI_QUESTION);
      SendDlgItemMessageA(dialog, kNewPictureId, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
      SendDlgItemMessageA(dialog, kOldPictureId, STM_SETICON,
                          reinterpret_cast<WPARAM>(platform::ProgramIcon()), 0);
      SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(platform::ProgramIcon()));
      SendMessageA(dialog, WM_SETICON, ICON_SMALL,
                   reinterpret_cast<LPARAM>(platform::SmallProgramIcon()));
      ShowWindow(GetDlgItem(dialog, kNewPictureId), state->windows_xp_or_later ? SW_SHOW : SW_HIDE);
      ShowWindow(GetDlgItem(dialog, kOldPictureId), state->windows_xp_or_later ? SW_HIDE : SW_SHOW);
      SetFocus(combo);
      // FALSE keeps the focus just set; TRUE would let the system choose the control.
      return FALSE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      // The combo box sends its notifications here too; they must not end the dialog. Escape and
      // the close box arrive as IDCANCEL.
      if (id != IDOK && id != IDCANCEL) return FALSE;
      auto* state = reinterpret_cast<ChooserState*>(GetWindowLongPtrA(dialog, DWLP_USER));
      if (id == IDOK) {
        // CB_GETCURSEL gives -1 when nothing is selected, which the caller treats like a cancel.
        state->chosen = static_cast<int>(SendDlgItemMessageA(dialog, kComboId, CB_GETCURSEL, 0, 0));
      }
      EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<int> ShowLanguageChooser(HWND owner, const std::vector<std::string>& languages,
                                       int selected, const LanguageChooserTexts& texts,
                                       bool windows_xp_or_later) {
  // The six items below follow in tab order: the list, then OK, then Cancel.
  DialogTemplate form(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 6);
  form.Item(SS_LEFT, kLabelId, kStaticClass);
  form.Item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kComboId, kComboBoxClass);
  form.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, kButtonClass);
  form.Item(BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, kButtonClass);
  form.Item(SS_ICON, kOldPictureId, kStaticClass);
  form.Item(SS_ICON, kNewPictureId, kStaticClass);
  ChooserState state{&languages, selected, &texts, windows_xp_or_later};
  INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), form.get(), owner,
                                           ChooserProc, reinterpret_cast<LPARAM>(&state));
  // Also covers a dialog that could not be created, whose result is not IDOK.
  if (result != IDOK || state.chosen < 0) return std::nullopt;
  return state.chosen;
}

}  // namespace qex
