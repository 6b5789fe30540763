#pragma once

// The program's own objects behind the binary interface: an adapter or a dataset handed to an
// operation is reached as its C++ object when this program made it. The private IIDs are
// answered only inside the program, so another module's implementation is told apart.

#include "framework/data/binary/dataset_intf.h"
#include "framework/data/xml_dataset/xml_adapter.h"

namespace framework::data::binary {

// "urn:ostrel:interface:TJkXMLVirtualDataSetAdapter" and "...:TVqVirtualDataset".
inline constexpr GUID IID_TJkXMLAdapterObject = {
    0xABAB9FB9, 0x7BF1, 0x5D08, {0xBD, 0x85, 0x03, 0xA6, 0xD4, 0xDD, 0x13, 0x3A}};
inline constexpr GUID IID_TVqVirtualDatasetObject = {
    0x2A0606FC, 0x40FC, 0x51A6, {0x84, 0x9E, 0xD5, 0x0D, 0x1C, 0xF1, 0xE4, 0xF8}};

// The adapter made by this program behind `adapter`; null for any other object.
TJkXMLVirtualDataSetAdapter* NativeAdapter(IUnknown* adapter);
// The dataset made by this program behind `data_set`; throws VqError for any other object.
TVqVirtualDataset& NativeDataset(IVqVirtualDataset* data_set);

}  // namespace framework::data::binary
