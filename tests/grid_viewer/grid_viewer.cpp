/*
 * Writes a sample XML dataset and shows such a file in a window with an editable grid below a
 * duration edit control. The constructor fixes fields, columns and styles; Open then loads a file,
 * fills the view from the dataset and only afterwards builds the windows around that view. An edit
 * in the grid comes back through WriteCell, which posts it to the dataset and reloads the view
 * from there. The element and field names that WriteSampleDataset produces must match those the
 * constructor gives the dataset.
 */
#include "tests/grid_viewer/grid_viewer.h"

#include <array>
#include <cstdio>
#include <fstream>

#include "framework/data/xml_dataset/win32/msxml_dom.h"

namespace qex::grid_viewer {
namespace {

using framework::data::TFieldType;
using framework::grid::TGridColumn;
using framework::grid::TValueKind;

constexpr int kDurationEditorId = 10;
constexpr int kGridId = 11;
// With a margin above and below the editor, the grid starts at 2 * 6 + 22 = 34 pixels; Open and
// the WM_SIZE handler must use the same sum.
constexpr int kDurationEditorHeight = 22;
constexpr int kViewerMargin = 6;

// Eight names and five cities share no factor, so a pairing of the two returns only after 40 rows.
constexpr std::array<const char*, 8> kSampleNames = {"Kowalski",    "Nowak",     "Wiśniewski",
                                                     "Wójcik",      "Kowalczyk", "Kamiński",
                                                     "Lewandowski", "Zieliński"};
constexpr std::array<const char*, 5> kSampleCities = {"Kraków", "Łódź", "Gdańsk", "Poznań",
                                                      "Wrocław"};

// Text inside an attribute: the sample's texts hold no markup characters.
std::string SampleRow(int row) {
  // Days stop at 28, so the date is valid in every month. Row 30 gives month 7 and day 3:
  // "2024-07-03".
  char date[16];
  std::snprintf(date, sizeof(date), "2024-%02d-%02d", row % 12 + 1, row % 28 + 1);
  char amount[32];
  // The decimal separator is a comma. Row 30 gives 1110 % 1000 and 390 % 100: "110,90".
  std::snprintf(amount, sizeof(amount), "%d,%02d", (row * 37) % 1000, (row * 13) % 100);
  const std::string name =
      std::string(kSampleNames[row % kSampleNames.size()]) + " " + std::to_string(row + 1);
  // Every tenth description, from the third row on, takes several lines in its cell.
  const std::string note = row % 10 == 2 ? ": kontakt telefoniczny przed każdą dostawą" : "";
  return "  <KLIENT NAZWISKO=\"" + name + "\" MIASTO=\"" +
         kSampleCities[row % kSampleCities.size()] + "\" DATA=\"" + date + "\" KWOTA=\"" + amount +
         "\" CZAS=\"" + std::to_string((row * 1234) % 200000) + "\" OPIS=\"Opis " + name + note +
         "\"/>\r\n";
}

}  // namespace

void WriteSampleDataset(const std::string& file, int rows) {
  // Binary mode keeps the written line ends from being translated a second time. With zero rows
  // the file still has its root element.
  std::ofstream out(file, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KLIENCI>\r\n";
  for (int row = 0; row < rows; ++row) out << SampleRow(row);
  out << "</KLIENCI>\r\n";
}

GridViewer::GridViewer() : factory_(framework::data::CreateMsxmlDomFactory()) {
  adapter_ = std::make_shared<framework::data::TJkXMLVirtualDataSetAdapter>(
      *factory_, framework::data::XmlAdapterHost{});
  dataset_.SetRootElementName("KLIENCI");
  dataset_.SetElementName("KLIENT");
  dataset_.AddField("NAZWISKO", TFieldType::ftString, 40);
  dataset_.AddField("MIASTO", TFieldType::ftString, 40);
  dataset_.AddField("DATA", TFieldType::ftDate);
  dataset_.AddField("KWOTA", TFieldType::ftCurrency);
  dataset_.AddField("CZAS", TFieldType::ftInteger);
  dataset_.AddField("OPIS", TFieldType::ftString, 80);
  dataset_.SetAdapter(adapter_);
  DefineColumns();
  owner_.AddView(view_);
  view_.SetContentEvenStyle(&owner_.AddStyle({"stlEven", 0xFFFFFF, 0}));
  // Odd rows start with the even style too. The style "stlOdd" is only registered here, under the
  // name that Open gives to the grid's popup menu.
  view_.SetContentOddStyle(view_.ContentEvenStyle());
  owner_.AddStyle({"stlOdd", 0xF0E6DC, 0});
}

// The grid and the editor were created inside window_, so they go before it, and the dataset lets
// go of the adapter before the adapter is released. If Open never ran, the three window members
// are empty and are skipped.
GridViewer::~GridViewer() {
  grid_.reset();
  duration_.reset();
  if (window_ != nullptr) DestroyWindow(window_);
  dataset_.SetAdapter(nullptr);
  adapter_.reset();
}

void GridViewer::DefineColumns() {
  struct ColumnDefinition {
    const char* name;
    const char* field;
    TValueKind kind;
    const char* caption;
    int width;
  };
  constexpr ColumnDefinition kColumns[] = {
      {"colNazwisko", "NAZWISKO", TValueKind::vkText, "Nazwisko", 140},
      {"colMiasto", "MIASTO", TValueKind::vkText, "Miasto", 100},
      {"colData", "DATA", TValueKind::vkDate, "Data", 90},
      {"colKwota", "KWOTA", TValueKind::vkCurrency, "Kwota", 90},
      {"colCzas", "CZAS", TValueKind::vkDuration, "Czas pracy", 130},
      {"colOpis", "OPIS", TValueKind::vkText, "Opis", 160},
  };
  for (const ColumnDefinition& definition : kColumns) {
    TGridColumn& column = view_.CreateColumn(definition.name, definition.field, definition.kind);
    column.SetCaption(definition.caption);
    column.SetWidth(definition.width);
  }
  // The lookups below are dereferenced without a check because the loop has just created these
  // columns; renaming one in the table means changing it here and in Open.
  TGridColumn& amount = *view_.FindColumn("colKwota");
  amount.SetAlignment(framework::grid::taRightJustify);
  amount.SetFooterSummaryKind(framework::grid::TcxSummaryKind::skSum);
  amount.SetGroupSummaryKind(framework::grid::TcxSummaryKind::skSum);
  view_.FindColumn("colNazwisko")->SetFooterSummaryKind(framework::grid::TcxSummaryKind::skCount);
  view_.FindColumn("colNazwisko")->SetGroupSummaryKind(framework::grid::TcxSummaryKind::skCount);
}

bool GridViewer::Open(const std::string& file, const GridViewerOptions& options) {
  // A file that can't be loaded ends the call before any window exists.
  if (!adapter_->LoadFromFile(file)) return false;
  dataset_.Open();
  view_.LoadFromDataset(dataset_);
  view_.SetFilterRowVisible(options.filter_row);
  view_.SetFocusedColumn(view_.FindColumn("colNazwisko"));
  view_.SetFocusedRowIndex(0);

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &GridViewer::Procedure;
  window_class.hInstance = instance;
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"QexGridViewer";
  // The result is ignored: for a later viewer in the same process the class is already registered
  // and can be used as it is.
  RegisterClassExW(&window_class);
  // The last argument carries this object to Procedure, which stores it on WM_NCCREATE.
  window_ = CreateWindowExW(0, L"QexGridViewer", L"Siatka", WS_OVERLAPPEDWINDOW, 40, 40, 760, 560,
                            nullptr, nullptr, instance, this);
  RECT client{};
  GetClientRect(window_, &client);
  duration_ = std::make_unique<framework::grid::DurationEditControl>(
      window_, kDurationEditorId,
      RECT{kViewerMargin, kViewerMargin, kViewerMargin + 160,
           kViewerMargin + kDurationEditorHeight});
  framework::grid::TcxGridPopupMenu menu;
  menu.owner = &owner_;
  menu.OddRowStyleName = "stlOdd";
  menu.PreviewColumnName = "colOpis";
  grid_ = std::make_unique<framework::grid::GridWindow>(
      window_, kGridId,
      RECT{0, 2 * kViewerMargin + kDurationEditorHeight, client.right, client.bottom}, view_,
      std::move(menu));
  // The writer captures this object, so the grid must not outlive it; the destructor resets the
  // grid first.
  grid_->SetCellWriter([this](int record, TGridColumn& column, const framework::Variant& value) {
    WriteCell(record, column, value);
  });
  ShowWindow(window_, SW_SHOW);
  SetFocus(grid_->ListWindow());
  return true;
}

void GridViewer::WriteCell(int record, TGridColumn& column, const framework::Variant& value) {
  // View records count from zero and dataset records from one: record 0 is record number 1.
  dataset_.SetRecNo(record + 1);
  dataset_.Edit();
  dataset_.FieldByName(column.FieldName()).SetValue(value);
  dataset_.Post();
  // The focused row is saved around the reload, so that the focus is put back on the same row
  // index afterwards.
  const int row = view_.FocusedRowIndex();
  view_.LoadFromDataset(dataset_);
  view_.SetFocusedRowIndex(row);
}

LRESULT CALLBACK GridViewer::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
  }
  // Null for messages that come before WM_NCCREATE, which then get default handling.
  auto* self = reinterpret_cast<GridViewer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_SIZE:
      // Sizes can arrive while Open is still creating the window, before the grid exists. Later, a
      // client height of 500 leaves 466 for the grid.
      if (self != nullptr && self->grid_ != nullptr) {
        MoveWindow(self->grid_->Handle(), 0, 2 * kViewerMargin + kDurationEditorHeight,
                   LOWORD(lparam), HIWORD(lparam) - (2 * kViewerMargin + kDurationEditorHeight),
                   TRUE);
      }
      return 0;
    case WM_CLOSE:
      // Ends the message loop but leaves the window standing; the destructor destroys it after its
      // children.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace qex::grid_viewer
