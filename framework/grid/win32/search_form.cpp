/*
 * Runs the row-search form as a modal dialog whose controls are made from a table. ShowSearchForm
 * keeps the parameters, the search callback and the font in a SearchFormState on its stack; the
 * dialog procedure receives its address at WM_INITDIALOG and finds it again through DWLP_USER. A
 * search calls the callback and leaves the form open. Closing the form reads the controls back
 * into the state, and those values are returned.
 */
#include "framework/grid/win32/search_form.h"

#include "framework/grid/view_search.h"
#include "framework/grid/win32/control_window.h"
#include "framework/grid/win32/form_controls.h"
#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

// The form's client area and its controls, in pixels of the client area.
constexpr int kSearchFormWidth = 388;
// The table below is laid out for this size: the column's group box ends at 388 and 177, so change
// them together.
constexpr int kSearchFormHeight = 177;

// Each radio pair needs neighbouring ids in this order, since CheckRadioButton takes a first and a
// last id and clears the rest of that range. IDOK and IDCANCEL let the dialog's Enter and Esc
// handling reach the two buttons.
enum SearchControl : int {
  kLabel1 = 100,
  kGroupKolumna,
  kLabel2,
  kEdtTekst,
  kLabel3,
  kRgPoczatek,
  kOdPoczatku,
  kOdKolejnego,
  kRgKierunek,
  kWGore,
  kWDol,
  kChbDodajNaPocz,
  kChbDodajNaKonc,
  kChbIgnoreCase,
  kBtnSzukaj = IDOK,
  kBtnAnuluj = IDCANCEL,
};

constexpr DWORD kTabStop = WS_TABSTOP;
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;

// In creation order, which is also the tab order. Each group box comes before what it holds.
constexpr FormControl kSearchFormItems[] = {
    {kLabel1,
     L"STATIC",
     SS_LEFT | SS_CENTERIMAGE,
     0,
     {0, 0, 388, 24},
     L"  Znajdź wiersz zawierający tekst"},
    {kGroupKolumna, L"BUTTON", BS_GROUPBOX, 0, {0, 24, 388, 177}, L" Tytuł kolumny "},
    {kLabel2, L"STATIC", SS_LEFT, 0, {12, 43, 96, 57}, L"Szukany tekst:"},
    {kEdtTekst, L"EDIT", ES_AUTOHSCROLL | kTabStop, WS_EX_CLIENTEDGE, {100, 40, 376, 60}, L""},
    {kLabel3, L"STATIC", SS_LEFT, 0, {100, 63, 376, 77}, L"Użyj % do reprezentacji serii znaków"},
    {kRgPoczatek, L"BUTTON", BS_GROUPBOX, 0, {12, 80, 192, 130}, L" Początek szukania "},
    {kOdPoczatku,
     L"BUTTON",
     BS_AUTORADIOBUTTON | WS_GROUP | kTabStop,
     0,
     {22, 95, 186, 111},
     L"Od początku"},
    {kOdKolejnego, L"BUTTON", BS_AUTORADIOBUTTON, 0, {22, 111, 186, 127}, L"Od kolejnego wiersza"},
    {kRgKierunek, L"BUTTON", BS_GROUPBOX, 0, {198, 80, 376, 130}, L" Kierunek szukania "},
    {kWGore,
     L"BUTTON",
     BS_AUTORADIOBUTTON | WS_GROUP | kTabStop,
     0,
     {208, 95, 370, 111},
     L"W górę"},
    {kWDol, L"BUTTON", BS_AUTORADIOBUTTON, 0, {208, 111, 370, 127}, L"W dół"},
    {kChbDodajNaPocz,
     L"BUTTON",
     kCheckBox | WS_GROUP,
     0,
     {12, 134, 236, 150},
     L"Dodaj znak % na początku tekstu"},
    {kChbDodajNaKonc,
     L"BUTTON",
     kCheckBox,
     0,
     {12, 152, 236, 168},
     L"Dodaj znak % na końcu tekstu"},
    {kChbIgnoreCase, L"BUTTON", kCheckBox, 0, {240, 134, 376, 150}, L"Ignoruj wielkość liter"},
    {kBtnSzukaj, L"BUTTON", BS_DEFPUSHBUTTON | kTabStop, 0, {240, 152, 306, 173}, L"Szukaj"},
    {kBtnAnuluj, L"BUTTON", BS_PUSHBUTTON | kTabStop, 0, {310, 152, 376, 173}, L"Anuluj"},
};

// Lives as long as the ShowSearchForm call. The search function is borrowed from the caller, and
// the font is deleted by ShowSearchForm. The params are the starting values until the form closes,
// then the final ones.
struct SearchFormState {
  std::string column_caption;
  TVqcxViewSearchParams params;
  const SearchFunction* search;
  HFONT font = nullptr;
};

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

std::wstring EditText(HWND dialog) { return ControlText(GetDlgItem(dialog, kEdtTekst)); }

// One button of each radio pair is enough, as the other is its opposite: kWDol checked reads as
// Upward false.
TVqcxViewSearchParams ReadSearchControls(HWND dialog) {
  TVqcxViewSearchParams params;
  params.IgnoreCase = Checked(dialog, kChbIgnoreCase);
  params.Text = platform::ToUtf8(EditText(dialog));
  params.FromNextRow = Checked(dialog, kOdKolejnego);
  params.Upward = Checked(dialog, kWGore);
  params.AddPercentAtStart = Checked(dialog, kChbDodajNaPocz);
  params.AddPercentAtEnd = Checked(dialog, kChbDodajNaKonc);
  return params;
}

// Runs when the form is filled and after each change of the text, so the button's enabled state
// always follows CanSearchText; RunSearch relies on that.
void UpdateSearchButton(HWND dialog) {
  EnableWindow(GetDlgItem(dialog, kBtnSzukaj), CanSearchText(platform::ToUtf8(EditText(dialog))));
}

void CreateSearchControls(HWND dialog, const SearchFormState& state) {
  // The controls come first, because everything after this finds them by id.
  CreateFormControls(dialog, kSearchFormItems, state.font);
  const std::wstring caption = L" " + platform::ToWide(state.column_caption, CP_UTF8) + L" ";
  SetDlgItemTextW(dialog, kGroupKolumna, caption.c_str());
  const TVqcxViewSearchParams& params = state.params;
  CheckRadioButton(dialog, kOdPoczatku, kOdKolejnego,
                   params.FromNextRow ? kOdKolejnego : kOdPoczatku);
  CheckRadioButton(dialog, kWGore, kWDol, params.Upward ? kWGore : kWDol);
  SetDlgItemTextW(dialog, kEdtTekst, platform::ToWide(params.Text, CP_UTF8).c_str());
  CheckDlgButton(dialog, kChbIgnoreCase, params.IgnoreCase ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kChbDodajNaPocz, params.AddPercentAtStart ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kChbDodajNaKonc, params.AddPercentAtEnd ? BST_CHECKED : BST_UNCHECKED);
  // Comes after the text is set, so the button starts out right for text kept from an earlier
  // search.
  UpdateSearchButton(dialog);
}

void RunSearch(HWND dialog, const SearchFormState& state) {
  // The button's state stands in for a second check of the text: a search command that arrives
  // while it is disabled does nothing.
  if (!IsWindowEnabled(GetDlgItem(dialog, kBtnSzukaj))) return;
  // The callback gets the values now in the controls; state.params is left alone until the form
  // closes. A failed search only shows the message, so the user can change the text and try again.
  if (!(*state.search)(ReadSearchControls(dialog))) {
    MessageBoxW(dialog, platform::ToWide(kSearchNotFoundText, CP_UTF8).c_str(),
                platform::ToWide(kSearchNotFoundCaption, CP_UTF8).c_str(),
                MB_OK | MB_ICONINFORMATION);
  }
}

INT_PTR CALLBACK SearchFormProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until WM_INITDIALOG has stored the pointer; messages that come before it fall through to
  // the default case, which does not use it.
  auto* state = reinterpret_cast<SearchFormState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<SearchFormState*>(lparam);
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      SetUpForm(dialog, L"Wyszukiwanie", state->font, kSearchFormWidth, kSearchFormHeight);
      CreateSearchControls(dialog, *state);
      SetFocus(GetDlgItem(dialog, kEdtTekst));
      // FALSE keeps the focus set above; TRUE would let the dialog manager give it to its own
      // default control.
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case kEdtTekst:
          if (HIWORD(wparam) == EN_CHANGE) UpdateSearchButton(dialog);
          return TRUE;
        case kBtnSzukaj:
          RunSearch(dialog, *state);
          return TRUE;
        case kBtnAnuluj:  // also Esc
          // Read while the controls still exist, since the caller gets these values after the
          // window is gone. Cancelling therefore gives up further searching, not the settings.
          state->params = ReadSearchControls(dialog);
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      state->params = ReadSearchControls(dialog);
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

TVqcxViewSearchParams ShowSearchForm(HWND owner, const std::string& column_caption,
                                     const TVqcxViewSearchParams& params,
                                     const SearchFunction& search) {
  // The state holds only the address of `search`, which is enough because the form has closed
  // before this function returns.
  SearchFormState state{column_caption, params, &search, CreateFormFont()};
  RunModalForm(owner, kSearchFormWidth, kSearchFormHeight, &SearchFormProcedure,
               reinterpret_cast<LPARAM>(&state));
  // Deleted only after the form has closed, as its controls draw with this font until then.
  DeleteObject(state.font);
  return state.params;
}

}  // namespace framework::grid
