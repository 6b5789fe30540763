#include "framework/modules/settings_load.h"

#include "framework/api/com_support.h"

namespace framework {

std::string SettingsLoadFailure(data::binary::IJkVirtualDataSetAdapter& adapter,
                                const std::string& file) {
  ComPtr<data::binary::IJkXMLProcessor> processor =
      ComPtr<IUnknown>(&adapter).As<data::binary::IJkXMLProcessor>(
          data::binary::IID_IJkXMLProcessor);
  if (!processor) throw VqError("The settings' adapter is no XML processor");
  ComPtr<IXMLDOMParseError> error;
  CheckResult(processor->GetParseError(error.Put()));
  if (!error) return {};
  Bstr reason;
  std::string text;
  if (SUCCEEDED(error->get_reason(reason.Put()))) text = reason.ToUtf8();
  return "the settings document " + file +
         " did not load: " + (text.empty() ? "no reason given" : text);
}

}  // namespace framework
