// The module library VqSiatka.zpk: shows a clients' document in the program's grid form, until
// the person closes it: `ostrel VqSiatka.zpk <file> [--filter-row]` (the file is the program's
// first argument that names no module library and is no option, "--..."; `--filter-row` shows
// the grid's filter row).
// The document (an XML dataset) holds KLIENT rows in a KLIENCI element, the fields as
// attributes: NAZWISKO and MIASTO (texts), DATA (a date), KWOTA (an amount), CZAS (time spent,
// in seconds: a duration) and OPIS (a description). The dataset, the adapter and the grid come
// from the program by IID; the module works when loaded and writes a failure into the API
// object's log and to the standard error, starting with "VqSiatka: ", and reports it to the
// program (whose exit code then says so).

#include <exception>
#include <string>
#include <vector>

#include "framework/api/com_support.h"
#include "framework/api/framework_context.h"
#include "framework/api/program_arguments.h"
#include "framework/api/vq_api_intf.h"
#include "framework/data/binary/dataset_intf.h"
#include "framework/data/dataset/field.h"
#include "framework/grid/binary/grid_intf.h"
#include "framework/modules/module_connection.h"
#include "platform/win32/command_line.h"

namespace framework {
namespace {

using data::TFieldType;
using data::binary::IJkVirtualDataSetAdapter;
using data::binary::IVqVirtualDataset;
using grid::binary::IVqGrid;
using grid::binary::IVqGridWindow;
using grid::binary::TVqGridColumnDef;

constexpr int32_t kText = 0;
constexpr int32_t kDate = 1;
constexpr int32_t kCurrency = 2;
constexpr int32_t kDuration = 4;
constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignRight = 1;
constexpr int32_t kNoSummary = 0;
constexpr int32_t kSum = 1;
constexpr int32_t kCount = 4;
constexpr int32_t kDurationDayDigits = 3;
constexpr int32_t kSeconds = 0;

struct ClientField {
  const char* field;
  TFieldType type;
  int32_t size;
  // The grid column that shows it.
  const char* column;
  const char* caption;
  int32_t kind;
  int32_t width;
  int32_t alignment;
  int32_t summary;  // in the footer and the group footers
};

constexpr ClientField kClientFields[] = {
    {"NAZWISKO", TFieldType::ftString, 40, "colNazwisko", "Nazwisko", kText, 140, kAlignLeft,
     kCount},
    {"MIASTO", TFieldType::ftString, 40, "colMiasto", "Miasto", kText, 100, kAlignLeft, kNoSummary},
    {"DATA", TFieldType::ftDate, 0, "colData", "Data", kDate, 90, kAlignLeft, kNoSummary},
    {"KWOTA", TFieldType::ftCurrency, 0, "colKwota", "Kwota", kCurrency, 90, kAlignRight, kSum},
    {"CZAS", TFieldType::ftInteger, 0, "colCzas", "Czas pracy", kDuration, 130, kAlignLeft,
     kNoSummary},
    {"OPIS", TFieldType::ftString, 80, "colOpis", "Opis", kText, 160, kAlignLeft, kNoSummary},
};

// The module's work failed: said on the standard error and in the log, and reported to the
// program.
void SiatkaReport(const std::string& text) { ModuleFailed("VqSiatka", text); }

ComPtr<IVqVirtualDataset> OpenClients(IJkVirtualDataSetAdapter* adapter) {
  ComPtr<IVqVirtualDataset> data_set =
      GetFromProgram<IVqVirtualDataset>(data::binary::IID_IVqVirtualDataset);
  CheckResult(data_set->SetRootElementName(Bstr("KLIENCI").get()));
  CheckResult(data_set->SetElementName(Bstr("KLIENT").get()));
  for (const ClientField& field : kClientFields) {
    CheckResult(
        data_set->AddField(Bstr(field.field).get(), static_cast<int32_t>(field.type), field.size));
  }
  CheckResult(data_set->SetAdapter(adapter));
  CheckResult(data_set->Open());
  return data_set;
}

// The clients' grid: the odd rows can be coloured with the style "stlOdd", the description
// shows under each row ("Opis"), the footer counts the names and sums the amounts.
ComPtr<IVqGridWindow> ClientsGrid(IVqVirtualDataset* data_set, bool filter_row) {
  ComPtr<IVqGrid> grid = GetFromProgram<IVqGrid>(grid::binary::IID_IVqGrid);
  ComPtr<IVqGridWindow> window;
  CheckResult(grid->NewWindow(window.Put()));
  CheckResult(window->SetCaption(Bstr("Siatka").get()));
  for (const ClientField& field : kClientFields) {
    const Bstr name(field.column);
    const Bstr field_name(field.field);
    const Bstr caption(field.caption);
    const TVqGridColumnDef column{.Name = name.get(),
                                  .FieldName = field_name.get(),
                                  .Caption = caption.get(),
                                  .Kind = field.kind,
                                  .Width = field.width,
                                  .Alignment = field.alignment,
                                  .FooterSummary = field.summary,
                                  .GroupSummary = field.summary,
                                  .DurationDayDigits = kDurationDayDigits,
                                  .DurationPrecision = kSeconds};
    CheckResult(window->AddColumn(&column));
  }
  CheckResult(window->AddStyle(Bstr("stlEven").get(), 0xFFFFFF, 0));
  CheckResult(window->AddStyle(Bstr("stlOdd").get(), 0xF0E6DC, 0));
  CheckResult(window->SetContentStyles(Bstr("stlEven").get(), Bstr("stlEven").get()));
  CheckResult(window->SetPopupMenuNames(Bstr("stlOdd").get(), Bstr("colOpis").get()));
  CheckResult(window->SetFilterRowVisible(filter_row ? 1 : 0));
  CheckResult(window->SetDataset(data_set));
  return window;
}

void ShowClients() {
  const std::vector<std::string> arguments =
      SplitProgramArguments(platform::CommandLineArguments()).others;
  std::string file;
  bool filter_row = false;
  for (const std::string& argument : arguments) {
    if (argument == "--filter-row") {
      filter_row = true;
    } else if (file.empty() && !argument.starts_with("--")) {
      file = argument;
    }
  }
  if (file.empty()) {
    SiatkaReport("no clients' document named (ostrel VqSiatka.zpk <file>)");
    return;
  }
  ComPtr<IJkVirtualDataSetAdapter> adapter =
      GetFromProgram<IJkVirtualDataSetAdapter>(data::binary::IID_IJkVirtualDataSetAdapter);
  VqBool loaded = 0;
  CheckResult(adapter->LoadFromFile(Bstr(file).get(), &loaded));
  if (loaded == 0) {
    SiatkaReport("the clients' document " + file + " did not load");
    return;
  }
  ComPtr<IVqVirtualDataset> data_set = OpenClients(adapter.get());
  CheckResult(ClientsGrid(data_set.get(), filter_row)->ShowModal());
}

}  // namespace
}  // namespace framework

extern "C" __declspec(dllexport) void Initialize() {
  using namespace framework;
  if (!ConnectToHost()) return;
  try {
    ShowClients();
  } catch (const std::exception& error) {
    SiatkaReport(error.what());
  }
}

extern "C" __declspec(dllexport) void Finalize() { framework::DisconnectFromHost(); }
