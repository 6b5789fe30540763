/*
 * Gathers the settings object, its adapter and the document's file name from the program, then
 * turns the adapter's parse error into text. A document that did not parse is thus returned in
 * load_failure, while an adapter without the XML interface throws.
 */
#include "framework/modules/settings_load.h"

#include "framework/api/com_support.h"
#include "framework/modules/module_connection.h"

namespace framework {
namespace {

std::string LoadFailure(data::binary::IJkVirtualDataSetAdapter& adapter, const std::string& file) {
  ComPtr<data::binary::IJkXMLProcessor> processor =
      ComPtr<IUnknown>(&adapter).As<data::binary::IJkXMLProcessor>(
          data::binary::IID_IJkXMLProcessor);
  if (!processor) throw VqError("The settings' adapter is no XML processor");
  ComPtr<IXMLDOMParseError> error;
  CheckResult(processor->GetParseError(error.Put()));
  if (!error) return {};
  Bstr reason;
  std::string text;
  // If the reason cannot be read, text stays empty and the message ends in "no reason given", so
  // the failure is still reported.
  if (SUCCEEDED(error->get_reason(reason.Put()))) text = reason.ToUtf8();
  return "the settings document " + file +
         " did not load: " + (text.empty() ? "no reason given" : text);
}

}  // namespace

SettingsDocument ReachSettingsDocument() {
  SettingsDocument document;
  Bstr file;
  CheckResult(GetFromProgram<addon::binary::IVqAppSettings>(addon::binary::IID_IVqAppSettings)
                  ->GetDataFileName(file.Put()));
  document.file = file.ToUtf8();
  document.settings =
      GetFromProgram<addon::binary::IVqUstawienia>(addon::binary::IID_IVqUstawienia);
  CheckResult(document.settings->GetAdapter(document.adapter.Put()));
  // Comes last because it needs both the adapter and the file name.
  document.load_failure = LoadFailure(*document.adapter, document.file);
  return document;
}

}  // namespace framework
