#pragma once

// The string list object behind IVqStringList: read through the interface, written by the
// program that made it.

#include <string>
#include <vector>

#include "framework/api/counted_object.h"
#include "framework/api/string_list_intf.h"

namespace framework {

class TVqStringList : public VqCountedObject<IVqStringList, IID_IVqStringList> {
 public:
  int32_t VQ_STDCALL GetCount() override;
  HRESULT VQ_STDCALL GetString(int32_t index, BSTR* text) override;

  // The owner's side.
  const std::vector<std::string>& Lines() const { return lines_; }
  void Insert(size_t index, std::string line);
  // Drops the lines from `count` on.
  void Truncate(size_t count);

 private:
  std::vector<std::string> lines_;
};

}  // namespace framework
