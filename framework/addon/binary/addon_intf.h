#pragma once

// The add-on's units on the binary interface: what a module library gets from the API object
// under these IIDs. Every operation returns an HRESULT; a failure leaves its text in the
// thread's error object (CheckResult raises it again). Texts are UTF-16 BSTRs, owned by the
// caller when passed in and by the receiver when handed out.

#include <cstdint>

#include "framework/api/com_types.h"
#include "framework/api/vq_guids.h"
#include "framework/data/binary/dataset_intf.h"

namespace framework::addon::binary {

// Name-based identifiers of our own ("urn:ostrel:interface:<name>" in the URL namespace).
inline constexpr GUID IID_IVqAppSettings = {
    0x978A7433, 0x1AC0, 0x5A7D, {0xA7, 0xD9, 0x0F, 0x28, 0x33, 0x36, 0xEF, 0x40}};
inline constexpr GUID IID_IVqVolumeInfo = {
    0xFA8B7BD9, 0xEB75, 0x5DCA, {0x9F, 0x56, 0xAE, 0xEC, 0x8C, 0x8D, 0x9E, 0xFC}};
inline constexpr GUID IID_IVqAddonConstants = {
    0x9FBE7383, 0x9361, 0x5BEC, {0x88, 0x81, 0x4B, 0xAF, 0xA9, 0x20, 0xA8, 0x22}};
inline constexpr GUID IID_IVqConstraintMessages = {
    0xDA188A24, 0x5948, 0x5DE2, {0xA5, 0x10, 0x07, 0xEF, 0x76, 0xB9, 0x4F, 0xF0}};
inline constexpr GUID IID_IVqUstawienia = {
    0x253822C5, 0x79B1, 0x5FBB, {0x8F, 0x73, 0xB7, 0xCE, 0xC5, 0x48, 0x22, 0xD3}};

// TAppSettings: the add-on's folders and data file under the documents folder that all users
// share. Nothing is kept between calls.
struct IVqAppSettings : IUnknown {
  // "<shared documents>\Vendula dla TolmDOS".
  virtual HRESULT VQ_STDCALL GetAppFolder(BSTR* folder) = 0;
  // "<app folder>\Dane", made with its missing parents.
  virtual HRESULT VQ_STDCALL GetDataFolder(BSTR* folder) = 0;
  // "<app folder>\Wzorce", not made.
  virtual HRESULT VQ_STDCALL GetTemplatesFolder(BSTR* folder) = 0;
  // "<data folder>\VenduTolmDOS.dat"; the data folder exists afterwards.
  virtual HRESULT VQ_STDCALL GetDataFileName(BSTR* file_name) = 0;
  virtual HRESULT VQ_STDCALL ForceFolder(BSTR path) = 0;
};

// TVolumeInfo: the names belong to the caller, who frees them.
struct TVqVolumeInfo {
  BSTR VolumeName;
  uint32_t SerialNumber;
  uint32_t MaxComponentLength;
  uint32_t FileSystemFlags;
  BSTR FileSystemName;
};

struct IVqVolumeInfo : IUnknown {
  // The volume of the drive's root folder ("<drive>:\"). A drive with no volume, or one not
  // ready, gives empty names and all bits set in the three numbers, and succeeds.
  virtual HRESULT VQ_STDCALL GetVolumeInfo(OLECHAR drive, TVqVolumeInfo* info) = 0;
};

// The add-on's constant data. Tables by name, each indexed as its entries are numbered:
// "DayNames" 1 (Sunday) to 7; "MonthNames", "MonthNamesCapitalized" and "MonthNamesGenitive" 1
// to 12; "NumberWordsUnits", "NumberWordsTens", "NumberWordsTeens" (11 to 19) and
// "NumberWordsHundreds" 1 to 9; "TcpStateNames" 1 to 12 (the system's TCP table states). Texts
// by name: "DocumentCodesQuery", "LineBreak". An unknown name or an index out of range fails.
struct IVqAddonConstants : IUnknown {
  virtual HRESULT VQ_STDCALL GetTableBounds(BSTR table, int32_t* low, int32_t* high) = 0;
  virtual HRESULT VQ_STDCALL GetTableText(BSTR table, int32_t index, BSTR* text) = 0;
  virtual HRESULT VQ_STDCALL GetText(BSTR name, BSTR* text) = 0;
  // The program's work buffer: 8,192 bytes, made when the program starts and freed when it
  // ends. A scratch block for whoever uses it at the moment; its bytes are not kept.
  virtual HRESULT VQ_STDCALL GetWorkBuffer(void** buffer, int32_t* size) = 0;
};

// The texts shown when a database constraint is violated: 324 entries 0 to 323, in their order.
struct IVqConstraintMessages : IUnknown {
  virtual HRESULT VQ_STDCALL GetCount(int32_t* count) = 0;
  virtual HRESULT VQ_STDCALL GetEntry(int32_t index, BSTR* constraint_name, BSTR* message) = 0;
  // The message of the first entry of that name that has one; null when there is none.
  virtual HRESULT VQ_STDCALL FindMessage(BSTR constraint_name, BSTR* message) = 0;
};

// TUstawienia, the settings data module: each one made loads the settings document
// (IVqAppSettings::GetDataFileName) when it exists. Its dataset dstUstawienia is open on its
// first record (no record when the document holds none); its adapter saves the document.
struct IVqUstawienia : IUnknown {
  virtual HRESULT VQ_STDCALL GetDataset(data::binary::IVqVirtualDataset** data_set) = 0;
  virtual HRESULT VQ_STDCALL GetAdapter(data::binary::IJkVirtualDataSetAdapter** adapter) = 0;
};

}  // namespace framework::addon::binary
