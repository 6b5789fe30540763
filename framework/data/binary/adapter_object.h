/*
 * Exposes one XML data adapter as a COM object with three faces: dataset storage, metadata and XML
 * processing. VqImplements is nested once per interface over the aggregating base, so a query for
 * any of the three interfaces stays on the same object. The object holds a single document factory
 * and a single adapter, so the state set through one interface is the state behind the others.
 * Outcomes travel in two channels, the HRESULT and the out parameters, and callers need both.
 */
#pragma once

#include <memory>

#include "framework/api/aggreg_object.h"
#include "framework/data/binary/dataset_intf.h"
#include "framework/data/xml_dataset/xml_adapter.h"

namespace framework::data::binary {

// TJkXMLVirtualDataSetAdapter on the binary interface: one object with the adapter's three
// interfaces over one MSXML 6 data document. Message boxes and the debug log are the
// framework's (the API object's log); the journal is written in the ANSI code page.
using TJkXMLAdapterBase = VqImplements<
    VqImplements<VqImplements<TVqAggregObject, IJkVirtualDataSetAdapter>, IJkXMLMetadata>,
    IJkXMLProcessor>;

class TJkXMLAdapterObject final : public TJkXMLAdapterBase {
 public:
  TJkXMLAdapterObject();

  // Ownership stays here: the reference lasts only as long as this object, so whoever keeps it
  // must also hold a COM reference.
  TJkXMLVirtualDataSetAdapter& Adapter() { return *adapter_; }

  HRESULT VQ_STDCALL DeleteRecord(IVqVirtualDataset* data_set, int32_t index) override;
  HRESULT VQ_STDCALL GetFieldValue(IVqVirtualDataset* data_set, BSTR field_name, int32_t index,
                                   VqVariant* value) override;
  HRESULT VQ_STDCALL GetRecordCount(IVqVirtualDataset* data_set, int32_t* count) override;
  // A malformed file gives a success HRESULT with loaded set to 0, so checking the HRESULT alone
  // misses it.
  HRESULT VQ_STDCALL LoadFromFile(BSTR file_name, VqBool* loaded) override;
  HRESULT VQ_STDCALL LoadFromStream(IStream* stream, VqBool* loaded) override;
  HRESULT VQ_STDCALL PostData(IVqVirtualDataset* data_set, int32_t index) override;
  HRESULT VQ_STDCALL SaveToFile(BSTR file_name, VqBool silent, BSTR error_message,
                                VqBool indent) override;
  HRESULT VQ_STDCALL SaveToStream(IStream* stream) override;

  HRESULT VQ_STDCALL RemoveMetadata(IXMLDOMNode* node) override;
  HRESULT VQ_STDCALL WriteMetadata(IVqVirtualDataset* data_set, IXMLDOMNode* node) override;

  HRESULT VQ_STDCALL SetLoadHandler(TJkLoadHandler handler) override;
  HRESULT VQ_STDCALL SetSaveOption(uint8_t option) override;
  HRESULT VQ_STDCALL LoadXMLFromFile(BSTR file_name, VqBool* result) override;
  HRESULT VQ_STDCALL LoadXMLFromStream(IStream* stream, VqBool* result) override;
  HRESULT VQ_STDCALL LoadXMLFromDOM(IXMLDOMDocument* document, VqBool* result) override;
  HRESULT VQ_STDCALL LoadSchemaFromFile(BSTR file_name, VqBool* result) override;
  HRESULT VQ_STDCALL LoadTransformFromFile(BSTR file_name, VqBool* result) override;
  HRESULT VQ_STDCALL LoadTransformFromStream(IStream* stream, VqBool* result) override;
  HRESULT VQ_STDCALL LoadTransformFromDOM(IXMLDOMDocument* document, VqBool* result) override;
  HRESULT VQ_STDCALL Validate(VqBool* result) override;
  HRESULT VQ_STDCALL Transform(BSTR* error_text, VqBool* result) override;
  HRESULT VQ_STDCALL GetParseError(IXMLDOMParseError** error) override;
  HRESULT VQ_STDCALL SaveTransformResultToFile(BSTR file_name, VqBool* result) override;
  HRESULT VQ_STDCALL SaveTransformResultToStream(IStream* stream, VqBool* result) override;
  HRESULT VQ_STDCALL GetTransformResult(IStream** result) override;
  HRESULT VQ_STDCALL SetPreserveWhiteSpace(VqBool value) override;
  HRESULT VQ_STDCALL OpenJournal(BSTR file_name, VqBool* result) override;
  HRESULT VQ_STDCALL WriteJournal(BSTR line) override;
  HRESULT VQ_STDCALL Clear() override;

 protected:
  const char* ClassName() const override { return "TJkXMLVirtualDataSetAdapter"; }
  // The interfaces are separate bases with their own vtables, so the untyped result must already
  // point at the one that iid names.
  void* OwnInterface(const IID& iid) override;

 private:
  // Declared first: its COM apartment outlives the documents.
  std::unique_ptr<DomFactory> factory_;
  // Members are destroyed in reverse order, so this goes before factory_. A new member holding DOM
  // pointers must also be declared below factory_.
  std::unique_ptr<TJkXMLVirtualDataSetAdapter> adapter_;
};

}  // namespace framework::data::binary
