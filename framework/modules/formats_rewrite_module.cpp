// A module library for the locale test: loads the measurements document named by the
// environment variable QEX_FORMATS_DOCUMENT (POMIARY/POMIAR: LICZBA a number, DATA a date, CZAS
// a time, CHWILA a date and time) through the program's XML dataset, writes every value of every
// row again and saves the document, so its values come out in the program's formats. Failures
// go into the API object's log, starting with "VqFormatsRewrite: ".

#include <cstdlib>
#include <string>

#include "framework/data/binary/dataset_intf.h"
#include "framework/modules/module_connection.h"

namespace framework {
namespace {

using data::binary::IJkVirtualDataSetAdapter;
using data::binary::IVqVirtualDataset;

struct Measurement {
  const char* name;
  int32_t field_type;
};

// A float, a date, a time and a date-time field.
constexpr Measurement kMeasurements[] = {{"LICZBA", 6}, {"DATA", 9}, {"CZAS", 10}, {"CHWILA", 11}};

void RewriteDocument(const std::string& file_name) {
  const Bstr file(file_name);
  ComPtr<IJkVirtualDataSetAdapter> adapter =
      GetFromProgram<IJkVirtualDataSetAdapter>(data::binary::IID_IJkVirtualDataSetAdapter);
  VqBool loaded = 0;
  CheckResult(adapter->LoadFromFile(file.get(), &loaded));
  if (loaded == 0) throw VqError("the document did not load");
  ComPtr<IVqVirtualDataset> data_set =
      GetFromProgram<IVqVirtualDataset>(data::binary::IID_IVqVirtualDataset);
  CheckResult(data_set->SetElementName(Bstr("POMIAR").get()));
  CheckResult(data_set->SetRootElementName(Bstr("POMIARY").get()));
  for (const Measurement& field : kMeasurements) {
    CheckResult(data_set->AddField(Bstr(field.name).get(), field.field_type, 0));
  }
  CheckResult(data_set->SetAdapter(adapter.get()));
  CheckResult(data_set->Open());
  for (CheckResult(data_set->First());; CheckResult(data_set->Next())) {
    VqBool eof = 0;
    CheckResult(data_set->GetEof(&eof));
    if (eof != 0) break;
    CheckResult(data_set->Edit());
    for (const Measurement& field : kMeasurements) {
      const Bstr name(field.name);
      VqVariant value{};
      CheckResult(data_set->GetFieldValue(name.get(), &value));
      const HRESULT result = data_set->SetFieldValue(name.get(), &value);
      ClearVqVariant(value);
      CheckResult(result);
    }
    CheckResult(data_set->Post());
  }
  CheckResult(adapter->SaveToFile(file.get(), 1, nullptr, 0));
}

}  // namespace
}  // namespace framework

extern "C" __declspec(dllexport) void Initialize() {
  using namespace framework;
  RunInProgram("VqFormatsRewrite", [] {
    const char* file = std::getenv("QEX_FORMATS_DOCUMENT");
    if (file == nullptr) throw VqError("QEX_FORMATS_DOCUMENT names no document");
    RewriteDocument(file);
  });
}

extern "C" __declspec(dllexport) void Finalize() { framework::DisconnectFromHost(); }
