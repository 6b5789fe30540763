// The module library VqUstawienia.zpk: switches the add-on to the test server in its settings
// document (TAppSettings::GetDataFileName) through the program's XML dataset, as a module of
// the product reaches it: by IID from the API object, texts as BSTRs. It works when loaded and
// writes its outcome into the API object's log, starting with "VqUstawienia: ".

#include <exception>
#include <string>

#include "framework/addon/app_settings.h"
#include "framework/addon/ustawienia_fields.h"
#include "framework/api/com_support.h"
#include "framework/api/framework_context.h"
#include "framework/api/vq_api_intf.h"
#include "framework/data/binary/dataset_intf.h"
#include "framework/modules/module_connection.h"
#include "platform/win32/win32_shell_folders.h"
#include "platform/win32/win32_wide_files.h"

namespace framework {
namespace {

using data::binary::IJkVirtualDataSetAdapter;
using data::binary::IVqVirtualDataset;

constexpr char kTestServerReason[] = "Przełączenie na serwer testowy";

void UstawieniaLog(const std::string& text) {
  VqAPI()->Log(Bstr("VqUstawienia: " + text).get(), 0);
}

ComPtr<IVqVirtualDataset> OpenSettings(IJkVirtualDataSetAdapter* adapter) {
  ComPtr<IVqVirtualDataset> data_set =
      GetFromProgram<IVqVirtualDataset>(data::binary::IID_IVqVirtualDataset);
  CheckResult(data_set->SetElementName(Bstr(addon::kUstawieniaElementName).get()));
  CheckResult(data_set->SetRootElementName(Bstr(addon::kUstawieniaRootElementName).get()));
  for (const addon::UstawieniaField& field : addon::kUstawieniaFields) {
    CheckResult(
        data_set->AddField(Bstr(field.name).get(), static_cast<int32_t>(field.type), field.size));
  }
  CheckResult(data_set->SetAdapter(adapter));
  CheckResult(data_set->Open());
  return data_set;
}

// Edits the first record (a new one when there is none) and saves the document; a document
// that did not load is left as it is.
void SwitchToTestServer() {
  platform::Win32ShellFolders shell_folders;
  platform::Win32WideFiles files;
  const Bstr file(addon::TAppSettings(shell_folders, files).GetDataFileName());
  ComPtr<IJkVirtualDataSetAdapter> adapter =
      GetFromProgram<IJkVirtualDataSetAdapter>(data::binary::IID_IJkVirtualDataSetAdapter);
  VqBool loaded = 0;
  CheckResult(adapter->LoadFromFile(file.get(), &loaded));
  if (loaded == 0) UstawieniaLog("the settings document did not load");
  ComPtr<IVqVirtualDataset> data_set = OpenSettings(adapter.get());
  int32_t count = 0;
  CheckResult(data_set->GetRecordCount(&count));
  CheckResult(count > 0 ? data_set->Edit() : data_set->Append());
  VqVariant on = ToVqVariant(Variant::Boolean(true));
  CheckResult(data_set->SetFieldValue(Bstr("CzySerwerTestowy").get(), &on));
  CheckResult(
      data_set->SetFieldText(Bstr("PrzyczynaKorekty").get(), Bstr(kTestServerReason).get()));
  CheckResult(data_set->Post());
  CheckResult(adapter->SaveToFile(file.get(), 1, nullptr, 0));
}

}  // namespace
}  // namespace framework

extern "C" __declspec(dllexport) void Initialize() {
  using namespace framework;
  if (!ConnectToHost()) return;
  try {
    SwitchToTestServer();
    UstawieniaLog("done");
  } catch (const std::exception& error) {
    UstawieniaLog(error.what());
  }
}

extern "C" __declspec(dllexport) void Finalize() { framework::DisconnectFromHost(); }
