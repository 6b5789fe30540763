// The constraint messages on the binary interface.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/addon/binary/addon_intf.h"
#include "framework/addon/binary/addon_objects.h"
#include "framework/addon/constraint_messages.h"
#include "framework/api/aggreg_object.h"

namespace framework::addon::binary {
namespace {

// A stateless view of the table behind ConstraintMessages(): entries are read by position or by
// constraint name, and the texts are copied into new BSTRs for the caller.
class TConstraintMessagesObject final
    : public VqImplements<TVqAggregObject, IVqConstraintMessages> {
 public:
  TConstraintMessagesObject() : VqImplements(nullptr) {}

  HRESULT VQ_STDCALL GetCount(int32_t* count) override {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<int32_t>(ConstraintMessages().size());
    return S_OK;
  }

  HRESULT VQ_STDCALL GetEntry(int32_t index, BSTR* constraint_name, BSTR* message) override {
    if (constraint_name == nullptr || message == nullptr) return E_POINTER;
    *constraint_name = nullptr;
    *message = nullptr;
    return SafeCall([&] {
      const std::span<const TVqTlumaczenie> entries = ConstraintMessages();
      // A negative index is turned away before the cast to size_t, which would make it a huge
      // number.
      if (index < 0 || static_cast<size_t>(index) >= entries.size()) {
        throw VqError("No constraint message " + std::to_string(index));
      }
      // The name stays in a Bstr until the message is allocated as well. If that allocation
      // throws, the name is freed and both out pointers are still null, so the caller gets both
      // texts or neither.
      Bstr name(entries[static_cast<size_t>(index)].ConstraintName);
      *message = AllocBstr(entries[static_cast<size_t>(index)].Message);
      *constraint_name = name.Detach();
    });
  }

  HRESULT VQ_STDCALL FindMessage(BSTR constraint_name, BSTR* message) override {
    if (message == nullptr) return E_POINTER;
    *message = nullptr;
    return SafeCall([&] {
      const std::optional<std::string_view> found =
          FindConstraintMessage(Bstr::BstrToUtf8(constraint_name));
      // A name without a message leaves the null set above and succeeds, whereas GetEntry fails
      // for an index out of range.
      if (found) *message = AllocBstr(*found);
    });
  }

 protected:
  const char* ClassName() const override { return "TConstraintMessages"; }
  // The interface pointer is handed back untyped, so it is cast to the exact interface first.
  void* OwnInterface(const IID& iid) override {
    if (SameGUID(iid, IID_IVqConstraintMessages)) {
      return static_cast<IVqConstraintMessages*>(this);
    }
    return TVqAggregObject::OwnInterface(iid);
  }
};

}  // namespace

HRESULT VQ_STDCALL CreateConstraintMessages(IUnknown** obj) {
  return CreateVqObject<TConstraintMessagesObject>(obj);
}

}  // namespace framework::addon::binary
