/*
 * Offers the native TJkXMLVirtualDataSetAdapter to COM callers. The interface methods convert
 * their arguments (BSTR to UTF-8, IStream to a memory stream, DOM interfaces to wrapped nodes or
 * documents), call the operation of the same name on adapter_ inside SafeCall, and convert the
 * answer back. Methods with a Boolean answer go through BooleanCall. The object holds one DOM
 * factory and one adapter, so loading, transforming and saving work on the same state whichever
 * interface is used. NativeAdapter goes the opposite way, from a COM pointer to the native
 * adapter.
 */
#include "framework/data/binary/adapter_object.h"

#include <sstream>
#include <utility>

#include "framework/api/framework_context.h"
#include "framework/api/vq_api_intf.h"
#include "framework/data/binary/native_access.h"
#include "framework/data/binary/ole_streams.h"
#include "framework/data/dataset/locale_formats.h"
#include "framework/data/xml_dataset/win32/msxml_dom.h"
#include "platform/message_boxes.h"

namespace framework::data::binary {
namespace {

// Runs a Boolean operation: `result` (may be null) is 0 unless the operation answers true.
template <class F>
HRESULT BooleanCall(VqBool* result, F&& operation) {
  // Cleared before the operation starts: if the operation throws, the assignment below is skipped
  // and the caller still reads 0. A plain false also leaves 0 but raises no exception.
  if (result != nullptr) *result = 0;
  return SafeCall([&] {
    const bool value = operation();
    if (result != nullptr) *result = value ? 1 : 0;
  });
}

XmlAdapterHost FrameworkAdapterHost() {
  XmlAdapterHost host;
  // Without a message box service show_message stays unset. Otherwise the raw pointer is captured,
  // so the service must outlive the adapter that receives this host.
  if (platform::MessageBoxes* boxes = Framework().message_boxes) {
    host.show_message = [boxes](const std::string& text, const std::string& caption) {
      boxes->ShowUtf8(0, text, caption, platform::kMessageBoxOk);
    };
  }
  host.debug_log = [](const std::string& line) {
    // The API object is looked up for each line, not captured, so a line logged while there is
    // none is dropped.
    if (IVqAPI* api = VqAPI()) api->Log(Bstr(line).get(), 0);
  };
  host.journal_encoding = AnsiJournalEncoding();
  host.format = CurrentFormatSettings();
  return host;
}

// The parent a caller names, as the seam's node; null for the default parent.
std::unique_ptr<DomNode> CallerNode(IXMLDOMNode* node) {
  return node != nullptr ? WrapMsxmlNode(node) : nullptr;
}

}  // namespace

// Members are initialised in the order the class declares them, so factory_ must stay declared
// before adapter_, which is built from *factory_.
TJkXMLAdapterObject::TJkXMLAdapterObject()
    : TJkXMLAdapterBase(nullptr),
      factory_(CreateMsxmlDomFactory()),
      adapter_(std::make_unique<TJkXMLVirtualDataSetAdapter>(*factory_, FrameworkAdapterHost())) {}

// Each cast selects the part of the object that belongs to the requested interface. Those parts
// can lie at different addresses, so returning a bare this as void* could give the caller the
// wrong method table.
void* TJkXMLAdapterObject::OwnInterface(const IID& iid) {
  if (SameGUID(iid, IID_IJkVirtualDataSetAdapter)) {
    return static_cast<IJkVirtualDataSetAdapter*>(this);
  }
  if (SameGUID(iid, IID_IJkXMLMetadata)) return static_cast<IJkXMLMetadata*>(this);
  if (SameGUID(iid, IID_IJkXMLProcessor)) return static_cast<IJkXMLProcessor*>(this);
  // The program's own callers take the object itself through its identity.
  if (SameGUID(iid, IID_TJkXMLAdapterObject)) return Identity();
  return TVqAggregObject::OwnInterface(iid);
}

// Returns a borrowed pointer: null for a null argument or for an object that does not answer the
// private IID, otherwise usable only while the caller keeps its own reference.
TJkXMLVirtualDataSetAdapter* NativeAdapter(IUnknown* adapter) {
  if (adapter == nullptr) return nullptr;
  IUnknown* identity = nullptr;
  if (adapter->QueryInterface(IID_TJkXMLAdapterObject, reinterpret_cast<void**>(&identity)) !=
      S_OK) {
    return nullptr;
  }
  // The caller's reference keeps the object.
  identity->Release();
  // The casts retrace the inheritance from the identity interface down to the object. They are not
  // checked at run time and rely on OwnInterface answering this IID with Identity().
  auto* object = static_cast<TVqAggregObject*>(static_cast<IVqAggregObject*>(identity));
  return &static_cast<TJkXMLAdapterObject*>(object)->Adapter();
}

HRESULT TJkXMLAdapterObject::DeleteRecord(IVqVirtualDataset* data_set, int32_t index) {
  return SafeCall([&] { adapter_->DeleteRecord(NativeDataset(data_set), index); });
}

HRESULT TJkXMLAdapterObject::GetFieldValue(IVqVirtualDataset* data_set, BSTR field_name,
                                           int32_t index, VqVariant* value) {
  if (value == nullptr) return E_POINTER;
  return SafeCall([&] {
    TVqVirtualDataset& native = NativeDataset(data_set);
    // The caller's variant is input as well as output: its present content is what the adapter
    // starts from.
    Variant read = FromVqVariant(*value);
    adapter_->GetFieldValue(native, native.FieldByName(Bstr::BstrToUtf8(field_name)), index, read);
    // Converted before the old value is cleared, so a conversion that throws leaves the caller's
    // variant as it was.
    VqVariant answer = ToVqVariant(read);
    ClearVqVariant(*value);
    *value = answer;
  });
}

HRESULT TJkXMLAdapterObject::GetRecordCount(IVqVirtualDataset* data_set, int32_t* count) {
  if (count == nullptr) return E_POINTER;
  return SafeCall([&] { *count = adapter_->GetRecordCount(NativeDataset(data_set)); });
}

HRESULT TJkXMLAdapterObject::LoadFromFile(BSTR file_name, VqBool* loaded) {
  return BooleanCall(loaded, [&] { return adapter_->LoadFromFile(Bstr::BstrToUtf8(file_name)); });
}

HRESULT TJkXMLAdapterObject::LoadFromStream(IStream* stream, VqBool* loaded) {
  return BooleanCall(loaded, [&] {
    // The stream is read completely into memory first, because the adapter works on standard
    // streams, not on IStream.
    std::istringstream bytes(ReadToEnd(stream));
    return adapter_->LoadFromStream(bytes);
  });
}

HRESULT TJkXMLAdapterObject::PostData(IVqVirtualDataset* data_set, int32_t index) {
  return SafeCall([&] { adapter_->PostData(NativeDataset(data_set), index); });
}

HRESULT TJkXMLAdapterObject::SaveToFile(BSTR file_name, VqBool silent, BSTR error_message,
                                        VqBool indent) {
  return SafeCall([&] {
    adapter_->SaveToFile(Bstr::BstrToUtf8(file_name), silent != 0, Bstr::BstrToUtf8(error_message),
                         indent != 0);
  });
}

HRESULT TJkXMLAdapterObject::SaveToStream(IStream* stream) {
  return SafeCall([&] {
    std::ostringstream bytes;
    adapter_->SaveToStream(bytes);
    // Written only after the adapter has finished, so an exception while saving leaves the
    // caller's stream untouched.
    WriteAll(stream, bytes.str());
  });
}

HRESULT TJkXMLAdapterObject::RemoveMetadata(IXMLDOMNode* node) {
  // The wrapper is a temporary that lives until this call ends, so the node pointer is valid only
  // during it.
  return SafeCall([&] { adapter_->RemoveMetadata(CallerNode(node).get()); });
}

HRESULT TJkXMLAdapterObject::WriteMetadata(IVqVirtualDataset* data_set, IXMLDOMNode* node) {
  return SafeCall(
      [&] { adapter_->WriteMetadata(NativeDataset(data_set), CallerNode(node).get()); });
}

HRESULT TJkXMLAdapterObject::SetLoadHandler(TJkLoadHandler handler) {
  return SafeCall([&] {
    if (handler.Code == nullptr) {
      adapter_->SetLoadHandler(nullptr);
      return;
    }
    // The code and self pointers are copied, so the object behind Self must live until the handler
    // is replaced or the adapter is gone. The file name is freed after the call; a handler that
    // needs it longer must copy it.
    adapter_->SetLoadHandler([handler](const std::string& file_name) {
      handler.Code(handler.Self, Bstr(file_name).get());
    });
  });
}

HRESULT TJkXMLAdapterObject::SetSaveOption(uint8_t option) {
  return SafeCall([&] { adapter_->SetSaveOption(static_cast<TJkSaveOption>(option)); });
}

HRESULT TJkXMLAdapterObject::LoadXMLFromFile(BSTR file_name, VqBool* result) {
  return BooleanCall(result,
                     [&] { return adapter_->LoadXMLFromFile(Bstr::BstrToUtf8(file_name)); });
}

HRESULT TJkXMLAdapterObject::LoadXMLFromStream(IStream* stream, VqBool* result) {
  return BooleanCall(result, [&] {
    std::istringstream bytes(ReadToEnd(stream));
    return adapter_->LoadXMLFromStream(bytes);
  });
}

HRESULT TJkXMLAdapterObject::LoadXMLFromDOM(IXMLDOMDocument* document, VqBool* result) {
  return BooleanCall(result, [&] {
    std::shared_ptr<DomDocument> wrapped;
    try {
      // On EDomError wrapped stays null and the adapter is still called with it. Other exceptions
      // are not caught here and pass on to SafeCall.
      wrapped = WrapMsxmlDocument(document);
    } catch (const EDomError&) {
      // The processor journals an object that is no document as its failure.
    }
    return adapter_->LoadXMLFromDOM(std::move(wrapped));
  });
}

HRESULT TJkXMLAdapterObject::LoadSchemaFromFile(BSTR file_name, VqBool* result) {
  return BooleanCall(result,
                     [&] { return adapter_->LoadSchemaFromFile(Bstr::BstrToUtf8(file_name)); });
}

HRESULT TJkXMLAdapterObject::LoadTransformFromFile(BSTR file_name, VqBool* result) {
  return BooleanCall(result,
                     [&] { return adapter_->LoadTransformFromFile(Bstr::BstrToUtf8(file_name)); });
}

HRESULT TJkXMLAdapterObject::LoadTransformFromStream(IStream* stream, VqBool* result) {
  return BooleanCall(result, [&] {
    std::istringstream bytes(ReadToEnd(stream));
    return adapter_->LoadTransformFromStream(bytes);
  });
}

HRESULT TJkXMLAdapterObject::LoadTransformFromDOM(IXMLDOMDocument* document, VqBool* result) {
  return BooleanCall(result, [&] {
    std::shared_ptr<DomDocument> wrapped;
    try {
      wrapped = WrapMsxmlDocument(document);
    } catch (const EDomError&) {
      // Journalled by the processor, as for the source document.
    }
    return adapter_->LoadTransformFromDOM(std::move(wrapped));
  });
}

HRESULT TJkXMLAdapterObject::Validate(VqBool* result) {
  return BooleanCall(result, [&] { return adapter_->Validate(); });
}

HRESULT TJkXMLAdapterObject::Transform(BSTR* error_text, VqBool* result) {
  if (error_text != nullptr) *error_text = nullptr;
  return BooleanCall(result, [&] {
    std::string text;
    // A caller that wants no error text makes the adapter receive null instead of a buffer.
    const bool transformed = adapter_->Transform(error_text != nullptr ? &text : nullptr);
    // Depends on the text alone, not on transformed, so a successful run can return text too. The
    // caller has to free the string.
    if (error_text != nullptr && !text.empty()) *error_text = AllocBstr(text);
    return transformed;
  });
}

HRESULT TJkXMLAdapterObject::GetParseError(IXMLDOMParseError** error) {
  if (error == nullptr) return E_POINTER;
  *error = nullptr;
  return SafeCall([&] {
    const std::optional<DomParseError>& last = adapter_->GetParseError();
    // Without a recorded error the out pointer keeps the null set above, so callers must test it.
    if (last) *error = MsxmlParseErrorOf(*last);
  });
}

HRESULT TJkXMLAdapterObject::SaveTransformResultToFile(BSTR file_name, VqBool* result) {
  return BooleanCall(
      result, [&] { return adapter_->SaveTransformResultToFile(Bstr::BstrToUtf8(file_name)); });
}

HRESULT TJkXMLAdapterObject::SaveTransformResultToStream(IStream* stream, VqBool* result) {
  return BooleanCall(result, [&] {
    std::ostringstream bytes;
    // A false answer returns before WriteAll, so nothing is written to the caller's stream.
    if (!adapter_->SaveTransformResultToStream(bytes)) return false;
    WriteAll(stream, bytes.str());
    return true;
  });
}

HRESULT TJkXMLAdapterObject::GetTransformResult(IStream** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  return SafeCall([&] {
    std::istream* source = adapter_->GetTransformResult();
    // No transform result is not treated as an error; the caller gets a null stream.
    if (source == nullptr) return;
    std::ostringstream bytes;
    // Inserting an empty buffer sets the fail bit of bytes, but str() still returns the empty
    // text, so an empty result becomes an empty stream. Detach below passes the reference to the
    // caller, who must release it.
    bytes << source->rdbuf();
    *result = NewStreamWith(bytes.str()).Detach();
  });
}

HRESULT TJkXMLAdapterObject::SetPreserveWhiteSpace(VqBool value) {
  return SafeCall([&] { adapter_->SetPreserveWhiteSpace(value != 0); });
}

HRESULT TJkXMLAdapterObject::OpenJournal(BSTR file_name, VqBool* result) {
  return BooleanCall(result, [&] { return adapter_->OpenJournal(Bstr::BstrToUtf8(file_name)); });
}

HRESULT TJkXMLAdapterObject::WriteJournal(BSTR line) {
  return SafeCall([&] { adapter_->WriteJournal(Bstr::BstrToUtf8(line)); });
}

HRESULT TJkXMLAdapterObject::Clear() {
  return SafeCall([&] { adapter_->Clear(); });
}

}  // namespace framework::data::binary
