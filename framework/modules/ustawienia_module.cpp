// The module library VqUstawienia.zpk: switches the add-on to the test server in its settings
// document through the program's settings data module (TUstawienia) and folders (TAppSettings),
// as a module of the product reaches them: by IID from the API object, texts as BSTRs. It works
// when loaded and writes its outcome into the API object's log, starting with "VqUstawienia: ".
// A settings document that is not there yet is made (the add-on's first run); one that is there
// but does not load is a failure: said on the standard error and reported to the program.

#include <exception>
#include <string>

#include "framework/addon/binary/addon_intf.h"
#include "framework/data/binary/dataset_intf.h"
#include "framework/modules/module_connection.h"
#include "framework/modules/settings_load.h"

namespace framework {
namespace {

using data::binary::IVqVirtualDataset;

constexpr char kModule[] = "VqUstawienia";
constexpr char kTestServerReason[] = "Przełączenie na serwer testowy";

// Edits the first record (a new one when there is none) and saves the document. False, with the
// failure reported, when the document is there but did not load: it is left as it is.
bool SwitchToTestServer() {
  const SettingsDocument document = ReachSettingsDocument();
  if (!document.load_failure.empty()) {
    ModuleFailed(kModule, document.load_failure);
    return false;
  }
  ComPtr<IVqVirtualDataset> data_set;
  CheckResult(document.settings->GetDataset(data_set.Put()));
  int32_t count = 0;
  CheckResult(data_set->GetRecordCount(&count));
  CheckResult(count > 0 ? data_set->Edit() : data_set->Append());
  VqVariant on = ToVqVariant(Variant::Boolean(true));
  CheckResult(data_set->SetFieldValue(Bstr("CzySerwerTestowy").get(), &on));
  CheckResult(
      data_set->SetFieldText(Bstr("PrzyczynaKorekty").get(), Bstr(kTestServerReason).get()));
  CheckResult(data_set->Post());
  CheckResult(document.adapter->SaveToFile(Bstr(document.file).get(), 1, nullptr, 0));
  return true;
}

}  // namespace
}  // namespace framework

extern "C" __declspec(dllexport) void Initialize() {
  using namespace framework;
  if (!ConnectToHost()) return;
  try {
    if (SwitchToTestServer()) ModuleLog(kModule, "done");
  } catch (const std::exception& error) {
    ModuleFailed(kModule, error.what());
  }
}

extern "C" __declspec(dllexport) void Finalize() { framework::DisconnectFromHost(); }
