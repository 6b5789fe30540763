/*
 * Wraps one reference to a sorted tree so that callers work with C++ keys, bools and exceptions
 * instead of raw arrays and HRESULTs.
 */
#pragma once

// The program's side of IVqSortedTree: keys as TVqSortedTreeKey, failures raised as VqError.

#include "framework/api/com_support.h"
#include "framework/api/sorted_tree_intf.h"

namespace framework {

// A default-constructed or Reset client holds no tree; then only get, Reset and assignment may be
// used, since the other methods dereference `tree_` without a check.
class SortedTreeClient {
 public:
  SortedTreeClient() = default;
  explicit SortedTreeClient(ComPtr<IVqSortedTree> tree) : tree_(std::move(tree)) {}

  IVqSortedTree* get() const { return tree_.get(); }
  void Reset() { tree_.Reset(); }

  bool Add(const TVqSortedTreeKey& key, void* data, int32_t data_size);
  int32_t Count() const { return tree_->GetCount(); }
  Variant ElementID(int32_t index, int32_t pos) const;
  TVqSortedTreeKey ElementKey(int32_t index) const;
  void* ElementData(int32_t index) const;
  bool Delete(const TVqSortedTreeKey& key);
  void* Find(const TVqSortedTreeKey& key) const;
  bool Exists(const TVqSortedTreeKey& key) const;
  void Clear() { tree_->Clear(); }
  void SetCaseSensitive(bool value) { CheckResult(tree_->SetCaseSensitive(value ? 1 : 0)); }
  bool CaseSensitive() const { return tree_->GetCaseSensitive() != 0; }

 private:
  ComPtr<IVqSortedTree> tree_;
};

}  // namespace framework
