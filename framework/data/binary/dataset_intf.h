#pragma once

// The XML dataset on the binary interface: what a module library gets from the API object under
// these IIDs. Every operation returns an HRESULT; a failure leaves its Polish or English text in
// the thread's error object (CheckResult raises it again). Texts are UTF-16 BSTRs, owned by the
// caller when passed in and by the receiver when handed out. Streams are the caller's: they are
// read or written from their current position, never kept. Documents, nodes and parse errors
// are MSXML's own objects.

#include <msxml2.h>
#include <objidl.h>

#include <cstdint>

#include "framework/api/variant.h"
#include "framework/api/vq_guids.h"

namespace framework::data::binary {

inline constexpr GUID IID_IJkVirtualDataSetAdapter = {
    0x8FA2714A, 0x06E6, 0x4E91, {0xB7, 0x54, 0xE4, 0xE3, 0xDE, 0xC5, 0x8D, 0x27}};
inline constexpr GUID IID_IJkXMLMetadata = {
    0xA7F5303E, 0x9C7C, 0x4474, {0xB8, 0xD4, 0x10, 0x07, 0xFB, 0xDF, 0x8B, 0xDE}};
inline constexpr GUID IID_IJkXMLProcessor = {
    0xA5C3F191, 0xC039, 0x4770, {0xB0, 0x15, 0xBE, 0x86, 0xEC, 0x7C, 0x39, 0x49}};
// Name-based identifiers of our own ("urn:ostrel:interface:<name>" in the URL namespace).
inline constexpr GUID IID_IVqVirtualDataset = {
    0x69F4B688, 0x3392, 0x5F3C, {0x8C, 0x88, 0xDF, 0xC0, 0x9C, 0xE1, 0xC5, 0x9B}};

struct IVqVirtualDataset;

// Called by LoadFromFile, in place of loading, with the file name (the caller's BSTR).
struct TJkLoadHandler {
  void(VQ_STDCALL* Code)(void* self, BSTR file_name);
  void* Self;
};

// The adapter's side of a dataset. `data_set` must be a dataset made by this program (the
// IVqVirtualDataset factory); Index is the 0-based record index.
struct IJkVirtualDataSetAdapter : IUnknown {
  virtual HRESULT VQ_STDCALL DeleteRecord(IVqVirtualDataset* data_set, int32_t index) = 0;
  // `value` stays as passed when the row or field is not found; a text comes back as a BSTR.
  virtual HRESULT VQ_STDCALL GetFieldValue(IVqVirtualDataset* data_set, BSTR field_name,
                                           int32_t index, VqVariant* value) = 0;
  virtual HRESULT VQ_STDCALL GetRecordCount(IVqVirtualDataset* data_set, int32_t* count) = 0;
  // `loaded` (may be null) is 0 when the file did not load: while the file exists no save of
  // this adapter writes over it.
  virtual HRESULT VQ_STDCALL LoadFromFile(BSTR file_name, VqBool* loaded) = 0;
  virtual HRESULT VQ_STDCALL LoadFromStream(IStream* stream, VqBool* loaded) = 0;
  virtual HRESULT VQ_STDCALL PostData(IVqVirtualDataset* data_set, int32_t index) = 0;
  // Not silent: a failed save shows its message box and fails with the abort text.
  virtual HRESULT VQ_STDCALL SaveToFile(BSTR file_name, VqBool silent, BSTR error_message,
                                        VqBool indent) = 0;
  virtual HRESULT VQ_STDCALL SaveToStream(IStream* stream) = 0;
};

// `node` is the parent of the metadata: any MSXML DOM node (the caller's document's too), worked
// on in place; null for the default parent, the first child of the data document's first node.
struct IJkXMLMetadata : IUnknown {
  virtual HRESULT VQ_STDCALL RemoveMetadata(IXMLDOMNode* node) = 0;
  virtual HRESULT VQ_STDCALL WriteMetadata(IVqVirtualDataset* data_set, IXMLDOMNode* node) = 0;
};

// Validation, transformation and journal; each Boolean result is 0 or 1.
struct IJkXMLProcessor : IUnknown {
  virtual HRESULT VQ_STDCALL SetLoadHandler(TJkLoadHandler handler) = 0;
  // 0 the data, 1 the last transformation result, 2 transform first.
  virtual HRESULT VQ_STDCALL SetSaveOption(uint8_t option) = 0;
  virtual HRESULT VQ_STDCALL LoadXMLFromFile(BSTR file_name, VqBool* result) = 0;
  virtual HRESULT VQ_STDCALL LoadXMLFromStream(IStream* stream, VqBool* result) = 0;
  // The source slot refers to the caller's document, which it never empties.
  virtual HRESULT VQ_STDCALL LoadXMLFromDOM(IXMLDOMDocument* document, VqBool* result) = 0;
  virtual HRESULT VQ_STDCALL LoadSchemaFromFile(BSTR file_name, VqBool* result) = 0;
  virtual HRESULT VQ_STDCALL LoadTransformFromFile(BSTR file_name, VqBool* result) = 0;
  virtual HRESULT VQ_STDCALL LoadTransformFromStream(IStream* stream, VqBool* result) = 0;
  virtual HRESULT VQ_STDCALL LoadTransformFromDOM(IXMLDOMDocument* document, VqBool* result) = 0;
  virtual HRESULT VQ_STDCALL Validate(VqBool* result) = 0;
  // `error_text` (may be null) gets the failure's text, or null.
  virtual HRESULT VQ_STDCALL Transform(BSTR* error_text, VqBool* result) = 0;
  // MSXML's error object of the last failed load or validation, with a reference for the
  // caller; null when nothing failed yet.
  virtual HRESULT VQ_STDCALL GetParseError(IXMLDOMParseError** error) = 0;
  virtual HRESULT VQ_STDCALL SaveTransformResultToFile(BSTR file_name, VqBool* result) = 0;
  virtual HRESULT VQ_STDCALL SaveTransformResultToStream(IStream* stream, VqBool* result) = 0;
  // A new stream with the last successful result, at its start; null after a failure.
  virtual HRESULT VQ_STDCALL GetTransformResult(IStream** result) = 0;
  virtual HRESULT VQ_STDCALL SetPreserveWhiteSpace(VqBool value) = 0;
  virtual HRESULT VQ_STDCALL OpenJournal(BSTR file_name, VqBool* result) = 0;
  virtual HRESULT VQ_STDCALL WriteJournal(BSTR line) = 0;
  virtual HRESULT VQ_STDCALL Clear() = 0;
};

// Field types of AddField, in the order of the dataset core's TFieldType (0 unknown, 1 string,
// 2 small integer, 3 integer, 4 word, 5 Boolean, 6 float, 7 currency, 8 BCD, 9 date, 10 time,
// 11 date-time, 12 auto-increment, 13 blob, 14 memo, 15 graphic, 16 formatted memo, 17 fixed
// char, 18 wide string, 19 large integer, 20 variant).
//
// The dataset whose rows live in an adapter's XML document. Call order: the element names,
// the fields and the adapter, then Open; values are read and written on the current record,
// written only between Edit or Append and Post.
struct IVqVirtualDataset : IUnknown {
  virtual HRESULT VQ_STDCALL SetAdapter(IJkVirtualDataSetAdapter* adapter) = 0;
  virtual HRESULT VQ_STDCALL SetElementName(BSTR name) = 0;
  virtual HRESULT VQ_STDCALL SetRootElementName(BSTR name) = 0;
  virtual HRESULT VQ_STDCALL SetStoreInAttributes(VqBool value) = 0;
  virtual HRESULT VQ_STDCALL SetMasterSource(IVqVirtualDataset* master) = 0;
  virtual HRESULT VQ_STDCALL AddField(BSTR name, int32_t field_type, int32_t size) = 0;
  virtual HRESULT VQ_STDCALL Open() = 0;
  virtual HRESULT VQ_STDCALL Close() = 0;
  virtual HRESULT VQ_STDCALL First() = 0;
  virtual HRESULT VQ_STDCALL Next() = 0;
  virtual HRESULT VQ_STDCALL GetEof(VqBool* eof) = 0;
  virtual HRESULT VQ_STDCALL GetRecordCount(int32_t* count) = 0;
  virtual HRESULT VQ_STDCALL GetRecNo(int32_t* rec_no) = 0;
  // The field's value in its type (a text as a BSTR); the caller clears `value`.
  virtual HRESULT VQ_STDCALL GetFieldValue(BSTR field_name, VqVariant* value) = 0;
  virtual HRESULT VQ_STDCALL SetFieldValue(BSTR field_name, const VqVariant* value) = 0;
  // The field's text form, and setting it from text.
  virtual HRESULT VQ_STDCALL GetFieldText(BSTR field_name, BSTR* text) = 0;
  virtual HRESULT VQ_STDCALL SetFieldText(BSTR field_name, BSTR text) = 0;
  virtual HRESULT VQ_STDCALL Edit() = 0;
  virtual HRESULT VQ_STDCALL Append() = 0;
  virtual HRESULT VQ_STDCALL Post() = 0;
  virtual HRESULT VQ_STDCALL Cancel() = 0;
  virtual HRESULT VQ_STDCALL Delete() = 0;
  // `key_count` values: one is compared with every key field, more go one to a field.
  // Options: bit 0 case-insensitive, bit 1 partial key.
  virtual HRESULT VQ_STDCALL Locate(BSTR key_fields, const VqVariant* key_values, int32_t key_count,
                                    int32_t options, VqBool* found) = 0;
};

}  // namespace framework::data::binary
