/*
 * Asks the retry questions in modal dialogs whose templates are built in memory. Each question
 * fills a Form, has NumberItems give out the control ids and passes it to ShowForm, which runs the
 * dialog with FormProc. The Form is the shared state: FormProc reads the texts and timer settings
 * from it, and Close writes the user's input back before the dialog ends. The question then turns
 * the closing button and that input into its answer.
 */
#include "setup/media/win32/win32_retry_forms.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/dialog_template.h"

namespace qex {
namespace {

// Predefined class ordinals that a dialog template accepts in place of class names.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
// The four answers have the values of IDOK, IDCANCEL, IDYES and IDNO, so the keyboard handling of
// Windows dialogs, such as Esc for cancel, works with them.
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
constexpr int kYesId = 6;
constexpr int kNoId = 7;
// Well above the answer ids, so that a notification from a label, edit or radio button is not
// taken for an answer.
constexpr int kFirstItemId = 1000;
constexpr UINT_PTR kTimerId = 1;
// The forms answer by themselves after a minute.
constexpr UINT kAnswerAfterMs = 60000;
constexpr short kWidth = 260;

// kFirstRadio opens a group of radio buttons that exclude each other, and kRadio continues it;
// kDefault is the push button that Enter presses.
enum class ItemKind { kLabel, kGroup, kRadio, kFirstRadio, kEdit, kPassword, kButton, kDefault };

// Position and size are in dialog units, not pixels. An id of 0 asks NumberItems for a number.
struct FormItem {
  ItemKind kind;
  short x, y, cx, cy;
  std::string text;
  int id = 0;
};

// One form: its items, which radio button is checked, and the button the timer presses (0: no
// timer) after checking the radio button `timer_radio` (0: none).
struct Form {
  std::string caption;
  std::vector<FormItem> items;
  // Works both ways: the button to check at the start, then the one found checked at the close. It
  // keeps its old value when no radio button is checked.
  int checked_radio = 0;
  int timer_button = 0;
  int timer_radio = 0;
  // Filled when the form closes: the edits' texts by id and the radio button checked.
  std::vector<std::pair<int, std::string>> edits;
  // Belongs to ShowForm, which creates it before the dialog and deletes it afterwards; FormProc
  // just lends it to Windows for painting.
  HBRUSH white = nullptr;
};

void CentreOnOwner(HWND dialog) {
  HWND owner = GetWindow(dialog, GW_OWNER);
  RECT area;
  if (owner == nullptr || !GetWindowRect(owner, &area)) {
    // Without a usable owner window the form is centred on the desktop's work area.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  }
  RECT own;
  GetWindowRect(dialog, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // Half of the spare room goes on each side: an owner from 100 to 900 and a form 300 wide give
  // 100 + (800 - 300) / 2 = 350 as the left edge.
  SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The common end of a button press, the timer and the window's close box. The input is collected
// before EndDialog, while the controls still exist.
void Close(HWND dialog, Form& form, int button) {
  KillTimer(dialog, kTimerId);
  for (const FormItem& item : form.items) {
    if (item.kind == ItemKind::kEdit || item.kind == ItemKind::kPassword) {
      // Room for 1023 characters and the closing zero; longer text is cut there.
      char text[1024] = {};
      GetDlgItemTextA(dialog, item.id, text, sizeof text);
      form.edits.emplace_back(item.id, text);
    }
    if ((item.kind == ItemKind::kRadio || item.kind == ItemKind::kFirstRadio) &&
        IsDlgButtonChecked(dialog, item.id) == BST_CHECKED) {
      form.checked_radio = item.id;
    }
  }
  EndDialog(dialog, button);
}

INT_PTR CALLBACK FormProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until WM_INITDIALOG has stored the pointer, as Windows sends some messages before that
  // one.
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      form = reinterpret_cast<Form*>(lparam);
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      SetWindowTextA(dialog, form->caption.c_str());
      // The template creates the controls with empty texts, so the real ones are filled in here by
      // id, which needs the ids to be unique.
      for (const FormItem& item : form->items) SetDlgItemTextA(dialog, item.id, item.text.c_str());
      if (form->checked_radio != 0) CheckDlgButton(dialog, form->checked_radio, BST_CHECKED);
      if (form->timer_button != 0) SetTimer(dialog, kTimerId, kAnswerAfterMs, nullptr);
      CentreOnOwner(dialog);
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The text background is made white as well, or labels would show in another colour against
      // the white brush.
      SetBkColor(reinterpret_cast<HDC>(wparam), RGB(255, 255, 255));
      // For the colour messages a dialog procedure returns the brush itself instead of TRUE.
      return reinterpret_cast<INT_PTR>(form->white);
    case WM_TIMER:
      if (wparam != kTimerId || form == nullptr) return FALSE;
      if (form->timer_radio != 0) {
        // Checks the first of two neighbouring ids and clears the second, so the form's two radio
        // buttons must be numbered in succession.
        CheckRadioButton(dialog, form->timer_radio, form->timer_radio + 1, form->timer_radio);
      }
      Close(dialog, *form, form->timer_button);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      // Clicks on radio buttons and changes in edits arrive as WM_COMMAND too; their ids start at
      // 1000 and fall through to FALSE.
      if (id == kOkId || id == kCancelId || id == kYesId || id == kNoId) {
        Close(dialog, *form, id);
        return TRUE;
      }
      return FALSE;
    }
    case WM_CLOSE:
      // Also serves the form with Yes and No: it accepts nothing but Yes, so cancel counts as No
      // there.
      Close(dialog, *form, kCancelId);
      return TRUE;
    default:
      return FALSE;
  }
}

// Shows the form modally, owned by `owner`; the button that closed it.
int ShowForm(uintptr_t owner, Form& form) {
  short height = 0;
  for (const FormItem& item : form.items) {
    // The lowest bottom edge plus a margin of 7 sets the height: buttons at 108 with a height of
    // 14 give 129.
    height = std::max<short>(height, static_cast<short>(item.y + item.cy + 7));
  }
  platform::DialogTemplate dialog;
  dialog.Header(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                static_cast<short>(form.items.size()), kWidth, height);
  for (const FormItem& item : form.items) {
    DWORD style = 0;
    WORD atom = kStaticClass;
    switch (item.kind) {
      case ItemKind::kLabel:
        style = SS_LEFT;
        break;
      case ItemKind::kGroup:
        style = BS_GROUPBOX;
        atom = kButtonClass;
        break;
      case ItemKind::kFirstRadio:
        // WS_GROUP starts the group within which Windows clears the other automatic radio buttons
        // when one is chosen.
        style = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
        atom = kButtonClass;
        break;
      case ItemKind::kRadio:
        style = BS_AUTORADIOBUTTON;
        atom = kButtonClass;
        break;
      case ItemKind::kEdit:
        style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
        atom = kEditClass;
        break;
      case ItemKind::kPassword:
        style = ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP;
        atom = kEditClass;
        break;
      case ItemKind::kButton:
        style = BS_PUSHBUTTON | WS_TABSTOP;
        atom = kButtonClass;
        break;
      case ItemKind::kDefault:
        style = BS_DEFPUSHBUTTON | WS_TABSTOP;
        atom = kButtonClass;
        break;
    }
    dialog.Item(style, item.x, item.y, item.cx, item.cy, item.id, atom, L"");
  }
  form.white = CreateSolidBrush(RGB(255, 255, 255));
  // Returns after EndDialog, so the Form and the brush outlive every use the dialog makes of them.
  const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(),
                                                 reinterpret_cast<HWND>(owner), FormProc,
                                                 reinterpret_cast<LPARAM>(&form));
  DeleteObject(form.white);
  // Windows gives 0 or -1 when the dialog could not be shown; that counts as cancel, so the
  // callers need no separate error path.
  return result <= 0 ? kCancelId : static_cast<int>(result);
}

// Numbers the items from kFirstItemId on, buttons keeping their answer as their id.
void NumberItems(Form& form) {
  int next = kFirstItemId;
  for (FormItem& item : form.items) {
    // Items with an id of their own use up no number. As the buttons stand last in each form, the
    // item at index 2 gets 1002.
    if (item.id == 0) item.id = next++;
  }
}

std::string EditText(const Form& form, int id) {
  for (const auto& [edit, text] : form.edits) {
    if (edit == id) return text;
  }
  // An id without a recorded edit reads as empty text.
  return "";
}

}  // namespace

// True means resume, false a new copy, and no value that the user cancelled.
std::optional<bool> Win32RetryForms::AskRetryDownload() {
  const MessageTable& texts = ctx_.Messages;
  Form form;
  form.caption = texts.Text(Msg::kRetryDownloadCaption);
  form.items = {
      {ItemKind::kLabel, 10, 8, 240, 20, texts.Text(Msg::kDownloadFailedCheckConnection)},
      {ItemKind::kLabel, 10, 32, 240, 10, texts.Text(Msg::kWouldYouLikeTo)},
      {ItemKind::kFirstRadio, 20, 46, 230, 10, texts.Text(Msg::kResumeBrokenDownloadChoice)},
      {ItemKind::kRadio, 20, 58, 230, 10, texts.Text(Msg::kDownloadNewCopyChoice)},
      {ItemKind::kLabel, 10, 74, 240, 28, texts.Text(Msg::kResumeDownloadCancelNote)},
      {ItemKind::kDefault, 136, 108, 54, 14, texts.Text(Msg::kOK), kOkId},
      {ItemKind::kButton, 196, 108, 54, 14, texts.Text(Msg::kCancel), kCancelId},
  };
  NumberItems(form);
  // Index 2 is the resume choice in the list above; inserting an item before it shifts the index.
  const int resume_id = form.items[2].id;
  form.checked_radio = resume_id;
  // No timer_radio is set, so the timer accepts whichever choice is checked at that moment, which
  // is resume if nobody touched the form.
  form.timer_button = kOkId;
  if (ShowForm(ctx_.DialogWindowHandle, form) != kOkId) return std::nullopt;
  return form.checked_radio == resume_id;
}

bool Win32RetryForms::AskRetryDownloadWithProxy(ProxySettings& proxy) {
  const MessageTable& texts = ctx_.Messages;
  Form form;
  form.caption = texts.Text(Msg::kRetryDownloadCaption);
  form.items = {
      {ItemKind::kLabel, 10, 8, 240, 20, texts.Text(Msg::kRetryDownloadQuestion)},
      {ItemKind::kGroup, 10, 32, 240, 72, texts.Text(Msg::kProxyInformation)},
      {ItemKind::kLabel, 18, 46, 70, 10, texts.Text(Msg::kProxyServer)},
      {ItemKind::kEdit, 92, 44, 150, 12, proxy.Server},
      {ItemKind::kLabel, 18, 60, 70, 10, texts.Text(Msg::kProxyPort)},
      {ItemKind::kEdit, 92, 58, 50, 12, proxy.Port},
      {ItemKind::kLabel, 18, 74, 70, 10, texts.Text(Msg::kProxyUser)},
      {ItemKind::kEdit, 92, 72, 150, 12, proxy.User},
      {ItemKind::kLabel, 18, 88, 70, 10, texts.Text(Msg::kProxyPassword)},
      {ItemKind::kPassword, 92, 86, 150, 12, proxy.Password},
      {ItemKind::kLabel, 10, 110, 240, 28, texts.Text(Msg::kRetryDownloadNoNote)},
      {ItemKind::kDefault, 136, 144, 54, 14, texts.Text(Msg::kYes), kYesId},
      {ItemKind::kButton, 196, 144, 54, 14, texts.Text(Msg::kNo), kNoId},
  };
  NumberItems(form);
  // Unlike the others this form had no timer; it answers Yes, so that an unattended run goes on
  // to its bounded retries instead of waiting here.
  form.timer_button = kYesId;
  // Any other answer leaves the caller's proxy settings as they were.
  if (ShowForm(ctx_.DialogWindowHandle, form) != kYesId) return false;
  // Indexes 3, 5, 7 and 9 are the four edits, in the order server, port, user and password; they
  // must follow changes to the list.
  proxy = {EditText(form, form.items[3].id), EditText(form, form.items[5].id),
           EditText(form, form.items[7].id), EditText(form, form.items[9].id)};
  return true;
}

ExtractRetry Win32RetryForms::AskRetryExtraction() {
  const MessageTable& texts = ctx_.Messages;
  Form form;
  form.caption = texts.Text(Msg::kRetryExtractionCaption);
  form.items = {
      {ItemKind::kLabel, 10, 8, 240, 20, texts.Text(Msg::kRetryExtractionQuestion)},
      {ItemKind::kFirstRadio, 20, 32, 230, 10, texts.Text(Msg::kDownloadFreshCopy)},
      {ItemKind::kRadio, 20, 44, 230, 10, texts.Text(Msg::kExtractAgain)},
      {ItemKind::kLabel, 10, 60, 240, 20, texts.Text(Msg::kRetryExtractionCancelNote)},
      {ItemKind::kDefault, 136, 86, 54, 14, texts.Text(Msg::kOK), kOkId},
      {ItemKind::kButton, 196, 86, 54, 14, texts.Text(Msg::kCancel), kCancelId},
  };
  NumberItems(form);
  const int download_id = form.items[1].id;
  form.checked_radio = download_id;
  form.timer_button = kOkId;
  // When time runs out the download choice is checked again, even if the other one had been
  // picked, so an unanswered form gives kDownload.
  form.timer_radio = download_id;
  if (ShowForm(ctx_.DialogWindowHandle, form) != kOkId) return ExtractRetry::kCancel;
  return form.checked_radio == download_id ? ExtractRetry::kDownload : ExtractRetry::kExtract;
}

}  // namespace qex
