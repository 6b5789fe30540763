// The module library VqUstawienia.zpk: switches the add-on to the test server in its settings
// document through the program's settings data module (TUstawienia) and folders (TAppSettings),
// as a module of the product reaches them: by IID from the API object, texts as BSTRs. It works
// when loaded and writes its outcome into the API object's log, starting with "VqUstawienia: ".

#include <string>

#include "framework/addon/binary/addon_intf.h"
#include "framework/data/binary/dataset_intf.h"
#include "framework/modules/module_connection.h"

namespace framework {
namespace {

using addon::binary::IVqAppSettings;
using addon::binary::IVqUstawienia;
using data::binary::IJkVirtualDataSetAdapter;
using data::binary::IVqVirtualDataset;

constexpr char kTestServerReason[] = "Przełączenie na serwer testowy";

// Edits the first record (a new one when there is none) and saves the document; a document
// that did not load is left as it is.
void SwitchToTestServer() {
  ComPtr<IVqUstawienia> settings = GetFromProgram<IVqUstawienia>(addon::binary::IID_IVqUstawienia);
  ComPtr<IVqVirtualDataset> data_set;
  CheckResult(settings->GetDataset(data_set.Put()));
  int32_t count = 0;
  CheckResult(data_set->GetRecordCount(&count));
  CheckResult(count > 0 ? data_set->Edit() : data_set->Append());
  VqVariant on = ToVqVariant(Variant::Boolean(true));
  CheckResult(data_set->SetFieldValue(Bstr("CzySerwerTestowy").get(), &on));
  CheckResult(
      data_set->SetFieldText(Bstr("PrzyczynaKorekty").get(), Bstr(kTestServerReason).get()));
  CheckResult(data_set->Post());
  Bstr file;
  CheckResult(GetFromProgram<IVqAppSettings>(addon::binary::IID_IVqAppSettings)
                  ->GetDataFileName(file.Put()));
  ComPtr<IJkVirtualDataSetAdapter> adapter;
  CheckResult(settings->GetAdapter(adapter.Put()));
  CheckResult(adapter->SaveToFile(file.get(), 1, nullptr, 0));
}

}  // namespace
}  // namespace framework

extern "C" __declspec(dllexport) void Initialize() {
  using namespace framework;
  if (RunInProgram("VqUstawienia", &SwitchToTestServer)) ModuleLog("VqUstawienia", "done");
}

extern "C" __declspec(dllexport) void Finalize() { framework::DisconnectFromHost(); }
