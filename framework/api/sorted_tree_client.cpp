/*
 * Passes calls through the COM interface in `tree_` and turns failing HRESULTs into VqError with
 * CheckResult. Keys go out as arrays held by a local VqKeyArgument, which stays alive for the
 * whole call. Variants that come back belong to this side and are cleared here.
 */
#include "framework/api/sorted_tree_client.h"

#include <vector>

namespace framework {

bool SortedTreeClient::Add(const TVqSortedTreeKey& key, void* data, int32_t data_size) {
  const VqKeyArgument argument(key);
  VqBool added = 0;
  CheckResult(tree_->Add(argument.data(), argument.size(), data, data_size, &added));
  return added != 0;
}

// The part is cleared before CheckResult, which may throw and would otherwise skip the clean-up.
Variant SortedTreeClient::ElementID(int32_t index, int32_t pos) const {
  VqVariant part{};
  const HRESULT status = tree_->ElementID(index, pos, &part);
  Variant result = FromVqVariant(part);
  ClearVqVariant(part);
  CheckResult(status);
  return result;
}

// Asks twice: capacity 0 yields only the length, then the parts are copied into an array of that
// size.
TVqSortedTreeKey SortedTreeClient::ElementKey(int32_t index) const {
  int32_t length = 0;
  CheckResult(tree_->ElementKey(index, 0, nullptr, &length));
  std::vector<VqVariant> parts(static_cast<size_t>(length), VqVariant{});
  const HRESULT status = tree_->ElementKey(index, length, parts.data(), &length);
  TVqSortedTreeKey key = status >= 0 ? KeyFromVq(parts.data(), length) : TVqSortedTreeKey{};
  for (VqVariant& part : parts) ClearVqVariant(part);
  CheckResult(status);
  return key;
}

void* SortedTreeClient::ElementData(int32_t index) const {
  void* data = nullptr;
  CheckResult(tree_->ElementData(index, &data));
  return data;
}

bool SortedTreeClient::Delete(const TVqSortedTreeKey& key) {
  const VqKeyArgument argument(key);
  return tree_->Delete(argument.data(), argument.size()) != 0;
}

// Null means a missing key or an element stored with null data; Exists tells them apart.
void* SortedTreeClient::Find(const TVqSortedTreeKey& key) const {
  const VqKeyArgument argument(key);
  return tree_->Find(argument.data(), argument.size());
}

bool SortedTreeClient::Exists(const TVqSortedTreeKey& key) const {
  const VqKeyArgument argument(key);
  return tree_->Exists(argument.data(), argument.size()) != 0;
}

}  // namespace framework
