/*
 * Puts the COM-style interfaces of the two sorted trees on top of SortedTreeCore, which holds the
 * nodes. Keys coming in are normalized through a short-lived LookupKey, and results go out through
 * pointers that most methods clear before the work starts. Calls that return an HRESULT run their
 * core work in SafeCall, so that errors thrown there become a status. Node values are freed
 * through the virtual FreeNodeData, which the interface tree overrides to release the reference in
 * its cell first.
 */
#include "framework/api/sorted_tree.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "framework/api/framework_context.h"

namespace framework {
namespace {

// A key read from the interface with its parts normalized, its texts left where the caller
// keeps them: up to eight parts are kept without allocating.
class LookupKey {
 public:
  // A null pointer or a count of zero or less gives an empty key. Texts stay with the caller, so
  // the key may be used only while those texts live.
  LookupKey(const VqVariant* parts, int32_t count) {
    const size_t size = parts == nullptr || count <= 0 ? 0 : static_cast<size_t>(count);
    VqVariant* own = few_.data();
    // Eight parts fit in few_; a ninth moves the whole key to many_, sized once before its address
    // is taken.
    if (size > few_.size()) {
      many_.resize(size);
      own = many_.data();
    }
    for (size_t i = 0; i < size; ++i) own[i] = NormalizedVqVariant(parts[i]);
    parts_ = std::span<const VqVariant>(own, size);
  }
  // parts_ points into this object's own storage, so a copied span would still refer to the
  // original.
  LookupKey(const LookupKey&) = delete;
  LookupKey& operator=(const LookupKey&) = delete;

  std::span<const VqVariant> parts() const { return parts_; }

 private:
  std::array<VqVariant, 8> few_;
  std::vector<VqVariant> many_;
  std::span<const VqVariant> parts_;
};

constexpr char kPosError[] = "IVqSortedTree - ElementID.\n\rZbyt duża wartość parametru \"Pos\".";

template <class Tree>
HRESULT MakeTree(int32_t chunk_size, IUnknown** obj) {
  if (obj == nullptr) return E_POINTER;
  *obj = nullptr;
  return SafeCall([&] {
    // The ComPtr's reference ends with this block; the AddRef below gives the caller one that
    // outlasts it.
    ComPtr<Tree> tree = MakeVqObject<Tree>(chunk_size, Framework().services.locale);
    *obj = tree->Identity();
    (*obj)->AddRef();
  });
}

}  // namespace

TVqSortedTreeParent::TVqSortedTreeParent(int32_t chunk_size, platform::Locale* locale)
    : TVqAggregObject(nullptr), core_(chunk_size, *this, TextCollation(locale)) {}

// A set handler takes over completely: it is called even for data of size 0, and CoTaskMemFree is
// then not used. Without a handler, size 0 means the tree does not own the data and leaves it
// alone.
void TVqSortedTreeParent::FreeNodeData(TVqNode& node) {
  if (node.Data == nullptr) return;
  if (OnFreeData.Code != nullptr) {
    OnFreeData.Code(OnFreeData.Self, node.Data, node.DataSize);
  } else if (node.DataSize != 0) {
    CoTaskMemFree(node.Data);
  }
}

HRESULT TVqSortedTreeParent::ElementIDImpl(int32_t index, int32_t pos, VqVariant* result) {
  if (result == nullptr) return E_POINTER;
  *result = VqVariant{};
  result->vt = kVarNull;
  return SafeCall([&] {
    const TVqNode& node = core_.GetNode(index);
    // The cast turns a negative position into a huge one, -1 into 4294967295, so one comparison
    // rejects both ends.
    if (static_cast<uint32_t>(pos) >= node.Key.size()) throw VqError(kPosError);
    *result = CopyVqVariant(node.Key.parts()[static_cast<size_t>(pos)]);
  });
}

HRESULT TVqSortedTreeParent::ElementKeyImpl(int32_t index, int32_t capacity, VqVariant* parts,
                                            int32_t* length) {
  // Null parts are accepted with a capacity of 0, which lets a caller ask for the length alone.
  if (length == nullptr || (capacity > 0 && parts == nullptr)) return E_POINTER;
  *length = 0;
  return SafeCall([&] {
    const TVqNode& node = core_.GetNode(index);
    *length = static_cast<int32_t>(node.Key.size());
    // The length reported is the full one, whatever the capacity: a key of three parts read with
    // capacity 2 gives length 3 and two copied parts. A negative capacity copies none.
    const size_t copied = std::min(node.Key.size(), static_cast<size_t>(std::max(capacity, 0)));
    for (size_t i = 0; i < copied; ++i) parts[i] = CopyVqVariant(node.Key.parts()[i]);
  });
}

VqBool TVqSortedTreeParent::DeleteImpl(const VqVariant* key, int32_t key_length) {
  // The temporary LookupKey lives to the end of the full expression, so its span stays valid
  // throughout the call.
  return core_.Delete(LookupKey(key, key_length).parts()) ? 1 : 0;
}

VqBool TVqSortedTreeParent::ExistsImpl(const VqVariant* key, int32_t key_length) {
  return core_.Find(LookupKey(key, key_length).parts()) != nullptr ? 1 : 0;
}

HRESULT TVqSortedTreeParent::SetCaseSensitiveImpl(VqBool value) {
  return SafeCall([&] { core_.SetCaseSensitive(value != 0); });
}

TVqSortedTree::TVqSortedTree(int32_t chunk_size, platform::Locale* locale)
    : TVqSortedTreeCommon(chunk_size, locale) {}

void* TVqSortedTree::OwnInterface(const IID& iid) {
  // The cast selects the interface's own base subobject; the plain address of the object, returned
  // as void*, could be a different one.
  if (SameGUID(iid, IID_IVqSortedTree)) return static_cast<IVqSortedTree*>(this);
  return TVqSortedTreeParent::OwnInterface(iid);
}

HRESULT TVqSortedTree::Add(const VqVariant* key, int32_t key_length, void* data, int32_t data_size,
                           VqBool* result) {
  return SafeCall([&] {
    const bool added = core().Add(LookupKey(key, key_length).parts(), data, data_size);
    // Written only when the core's Add returns; if it throws, the caller's value stays as it was.
    if (result != nullptr) *result = added ? 1 : 0;
  });
}

HRESULT TVqSortedTree::ElementData(int32_t index, void** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  return SafeCall([&] { *result = core().GetNode(index).Data; });
}

// Null means either a missing key or a stored null pointer; Exists tells the two apart.
void* TVqSortedTree::Find(const VqVariant* key, int32_t key_length) {
  const TVqNode* node = core().Find(LookupKey(key, key_length).parts());
  return node != nullptr ? node->Data : nullptr;
}

void TVqSortedTree::SetOnFreeData(TVqFreeDataEvent event) { OnFreeData = event; }

TVqSortedTreeOfInterfaces::TVqSortedTreeOfInterfaces(int32_t chunk_size, platform::Locale* locale)
    : TVqSortedTreeCommon(chunk_size, locale) {}

// The base's destructor could no longer reach this class's FreeNodeData.
TVqSortedTreeOfInterfaces::~TVqSortedTreeOfInterfaces() { core().Clear(); }

void* TVqSortedTreeOfInterfaces::OwnInterface(const IID& iid) {
  if (SameGUID(iid, IID_IVqSortedTreeOfInterfaces)) {
    return static_cast<IVqSortedTreeOfInterfaces*>(this);
  }
  return TVqSortedTreeParent::OwnInterface(iid);
}

void TVqSortedTreeOfInterfaces::FreeNodeData(TVqNode& node) {
  if (node.Data != nullptr) {
    auto* cell = static_cast<IUnknown**>(node.Data);
    // The cell is emptied before Release runs, so it no longer shows the interface while that call
    // may run other code.
    if (IUnknown* held = std::exchange(*cell, nullptr)) held->Release();
  }
  TVqSortedTreeParent::FreeNodeData(node);
}

// The cell and its reference are made ready before the insertion, so a node never points at an
// unfinished cell. The non-zero DataSize marks the cell as owned by the tree.
HRESULT TVqSortedTreeOfInterfaces::Add(const VqVariant* key, int32_t key_length, IUnknown* intf,
                                       VqBool* result) {
  auto* cell = static_cast<IUnknown**>(CoTaskMemAlloc(sizeof(IUnknown*)));
  if (cell == nullptr) return E_OUTOFMEMORY;
  *cell = intf;
  if (intf != nullptr) intf->AddRef();
  // Stays false when the insertion throws, so an exception and a refused key are both undone
  // below.
  bool added = false;
  const HRESULT status =
      SafeCall([&] { added = core().Add(LookupKey(key, key_length).parts(), cell, DataSize); });
  if (!added) {
    if (intf != nullptr) intf->Release();
    CoTaskMemFree(cell);
  }
  // Unlike in TVqSortedTree, the result is also written when the insertion failed with an error.
  if (result != nullptr) *result = added ? 1 : 0;
  return status;
}

namespace {

// The interface a cell holds, with a reference for the caller.
void HandOut(const TVqNode* node, IUnknown** intf) {
  *intf = node != nullptr ? *static_cast<IUnknown**>(node->Data) : nullptr;
  // The tree keeps its own reference, so the caller's stays valid after the node is deleted and
  // must be released separately.
  if (*intf != nullptr) (*intf)->AddRef();
}

void QueryAs(IUnknown* intf, const GUID& iid, void** obj) {
  // A failed query clears only *obj: *intf keeps the reference from HandOut, and the caller still
  // has to release it.
  if (intf != nullptr && intf->QueryInterface(iid, obj) != S_OK) *obj = nullptr;
}

}  // namespace

HRESULT TVqSortedTreeOfInterfaces::ElementData(int32_t index, IUnknown** intf) {
  if (intf == nullptr) return E_POINTER;
  *intf = nullptr;
  return SafeCall([&] { HandOut(&core().GetNode(index), intf); });
}

// On full success the caller holds two references, one in *intf and one in *obj, and releases
// both.
HRESULT TVqSortedTreeOfInterfaces::ElementDataAs(int32_t index, GUID iid, void** obj,
                                                 IUnknown** intf) {
  if (intf == nullptr || obj == nullptr) return E_POINTER;
  *intf = nullptr;
  return SafeCall([&] {
    HandOut(&core().GetNode(index), intf);
    QueryAs(*intf, iid, obj);
  });
}

void TVqSortedTreeOfInterfaces::Find(const VqVariant* key, int32_t key_length, IUnknown** intf) {
  if (intf == nullptr) return;
  // A missing key reaches HandOut as a null node and sets *intf to null, the same answer as for a
  // stored null interface.
  HandOut(core().Find(LookupKey(key, key_length).parts()), intf);
}

void TVqSortedTreeOfInterfaces::FindAs(const VqVariant* key, int32_t key_length, GUID iid,
                                       void** obj, IUnknown** intf) {
  if (intf == nullptr || obj == nullptr) return;
  HandOut(core().Find(LookupKey(key, key_length).parts()), intf);
  QueryAs(*intf, iid, obj);
}

HRESULT VQ_STDCALL CreateSortedTree(IUnknown** obj) { return MakeTree<TVqSortedTree>(500, obj); }

// Differs from CreateSortedTree only in the chunk size, 16 instead of 500; the class is the same.
HRESULT VQ_STDCALL CreateSmallSortedTree(IUnknown** obj) {
  return MakeTree<TVqSortedTree>(16, obj);
}

HRESULT VQ_STDCALL CreateSortedTreeOfInterfaces(IUnknown** obj) {
  return MakeTree<TVqSortedTreeOfInterfaces>(500, obj);
}

}  // namespace framework
