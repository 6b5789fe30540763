/*
 * Shows Windows' message boxes for ANSI and UTF-8 texts, and a five-button choice box that it lays
 * out itself. ShowChoice measures the text, builds a dialog template in memory and runs it
 * modally; ChoiceBoxProc then fills in the texts and the icon and ends the dialog with the id of
 * the button pressed. That id travels back through DialogBoxIndirectParamA as the answer.
 */
#include "platform/win32/win32_message_boxes.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win32/dialog_template.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// Dialog units of the choice box.
constexpr short kMargin = 7;
constexpr short kMessageIconSize = 21;
constexpr short kButtonWidth = 56;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;
constexpr short kLineHeight = 9;
// ChoiceBoxProc finds the text and icon controls by these two ids, so they must differ from the
// kChoice values that the buttons use.
constexpr int kTextId = 1000;
constexpr int kMessageIconId = 1001;

// Carries ShowChoice's arguments to WM_INITDIALOG. The pointers are borrowed, which holds because
// the modal call returns only after the dialog has ended.
struct ChoiceBox {
  const std::string* text;
  const std::string* caption;
  uint32_t icon;
};

INT_PTR CALLBACK ChoiceBoxProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* box = reinterpret_cast<const ChoiceBox*>(lparam);
      SetWindowTextA(dialog, box->caption->c_str());
      SetDlgItemTextA(dialog, kTextId, box->text->c_str());
      // Only MB_ICONERROR gives the error icon; any other value shows the question mark.
      const LPCTSTR icon = box->icon == MB_ICONERROR ? IDI_ERROR : IDI_QUESTION;
      SendDlgItemMessage(dialog, kMessageIconId, STM_SETICON,
                         reinterpret_cast<WPARAM>(LoadIcon(nullptr, icon)), 0);
      // TRUE lets the system put the focus on the first control that takes it, here the Yes
      // button.
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      if (id == kChoiceYes || id == kChoiceNo || id == kChoiceCancel || id == kChoiceNoToAll ||
          id == kChoiceYesToAll) {
        EndDialog(dialog, id);
        return TRUE;
      }
      return FALSE;
    }
    case WM_CLOSE:
      EndDialog(dialog, kChoiceCancel);
      return TRUE;
    default:
      return FALSE;
  }
}

// The lines the text takes in the box, long lines wrapped at about 70 characters.
short TextLines(std::string_view text) {
  int lines = 0;
  size_t start = 0;
  // The <= counts the line after a final newline too, and gives an empty text one line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // A line of 69 characters counts as 1 and one of 70 as 2; a carriage return counts as a
    // character.
    lines += 1 + static_cast<int>((end - start) / 70);
    start = end + 1;
  }
  // The cap keeps the height within a short and the box from growing without end: 60 lines make
  // 540 dialog units.
  return static_cast<short>(std::min(lines, 60));
}

}  // namespace

int Win32MessageBoxes::Show(uintptr_t owner, const std::string& text, const std::string& caption,
                            uint32_t style) {
  return MessageBoxA(reinterpret_cast<HWND>(owner), text.c_str(), caption.c_str(), style);
}

int Win32MessageBoxes::ShowUtf8(uintptr_t owner, const std::string& text,
                                const std::string& caption, uint32_t style) {
  // The converted texts are temporaries that live until MessageBoxW has returned.
  return MessageBoxW(reinterpret_cast<HWND>(owner), ToWide(text, CP_UTF8).c_str(),
                     ToWide(caption, CP_UTF8).c_str(), style);
}

}  // namespace platform

namespace platform {

int Win32MessageBoxes::ShowChoice(uintptr_t owner, const std::string& text,
                                  const std::string& caption, uint32_t icon) {
  constexpr short kButtons = 5;
  // 14 for the margins, 280 for the buttons and 16 for the gaps make 310.
  const short width = 2 * kMargin + kButtons * kButtonWidth + (kButtons - 1) * kButtonGap;
  // The text area is at least as high as the icon. Three lines need 27 units, which puts the
  // buttons at 41 and makes the box 62 high.
  const short text_height = std::max<short>(kMessageIconSize, TextLines(text) * kLineHeight);
  const short buttons_top = kMargin + text_height + kMargin;
  const short height = buttons_top + kButtonHeight + kMargin;
  DialogTemplate dialog;
  // The item count covers the icon, the text and the buttons, and must match the Item calls below.
  dialog.Header(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                2 + kButtons, width, height);
  constexpr WORD kButtonClass = 0x0080;
  constexpr WORD kStaticClass = 0x0082;
  dialog.Item(SS_ICON, kMargin, kMargin, kMessageIconSize, kMessageIconSize, kMessageIconId,
              kStaticClass, L"");
  const short text_left = kMargin + kMessageIconSize + kMargin;
  // SS_NOPREFIX shows an ampersand in the text, as in a file name, instead of underlining the next
  // letter.
  dialog.Item(SS_LEFT | SS_NOPREFIX, text_left, kMargin, width - text_left - kMargin, text_height,
              kTextId, kStaticClass, L"");
  const struct {
    int id;
    const wchar_t* label;
  } buttons[kButtons] = {{kChoiceYes, L"&Yes"},
                         {kChoiceNo, L"&No"},
                         {kChoiceCancel, L"Cancel"},
                         {kChoiceNoToAll, L"N&o to All"},
                         {kChoiceYesToAll, L"Yes to &All"}};
  for (short i = 0; i < kButtons; ++i) {
    const DWORD style = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    // Each button starts 60 units after the last: 7, 67, 127, 187 and 247. The last ends at 303,
    // one margin from the edge.
    dialog.Item(style, static_cast<short>(kMargin + i * (kButtonWidth + kButtonGap)), buttons_top,
                kButtonWidth, kButtonHeight, buttons[i].id, kButtonClass, buttons[i].label);
  }
  ChoiceBox box{&text, &caption, icon};
  const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(),
                                                 reinterpret_cast<HWND>(owner), ChoiceBoxProc,
                                                 reinterpret_cast<LPARAM>(&box));
  // 0 or -1 means the dialog could not be run, which counts as Cancel.
  return result <= 0 ? kChoiceCancel : static_cast<int>(result);
}

}  // namespace platform
