#pragma once

// The AVL tree behind the framework's sorted trees: elements keyed by variant arrays, nodes
// taken from blocks of a fixed number of nodes, a positional index built on demand. Keys come
// and stay in the form they cross the interface in (PackedKey).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/api/key_compare.h"
#include "framework/api/packed_key.h"
#include "framework/api/variant.h"

namespace framework {

// A key's first part when it is an integer: its type (Empty for a part of another kind) and
// value. Kept beside a node's links, it decides most steps of a descent without reading the
// key's own storage.
struct TVqKeyHead {
  uint16_t Type = kVarEmpty;
  int64_t Value = 0;
};

// The links and the key head come first, a short key right after them: a descent reads one
// stretch of memory per node.
struct TVqNode {
  TVqKeyHead Head;
  TVqNode* Left = nullptr;  // smaller keys
  TVqNode* Right = nullptr;
  TVqNode* Parent = nullptr;
  void* Data = nullptr;
  int32_t DataSize = 0;  // 0: the tree does not own Data
  int8_t Balance = 0;    // +1: left subtree one level higher; -1: right subtree higher
  PackedKey Key;         // a short key inside the node, right after the links
};

// Releases an element's value when the tree lets it go.
class NodeDataOwner {
 public:
  virtual void FreeNodeData(TVqNode& node) = 0;

 protected:
  ~NodeDataOwner() = default;
};

class SortedTreeCore {
 public:
  // Texts compare as `texts` orders them.
  SortedTreeCore(int32_t chunk_size, NodeDataOwner& owner, const TextCollation& texts);
  SortedTreeCore(const SortedTreeCore&) = delete;
  SortedTreeCore& operator=(const SortedTreeCore&) = delete;
  ~SortedTreeCore();

  // Keys are given with their parts normalized (NormalizedVqVariant); the tree copies a key
  // only when it adds an element.
  // Adds an element; false (value not taken) when the key is there already. A key whose part
  // has another type than the tree's keys at that position raises VqError.
  bool Add(std::span<const VqVariant> key, void* data, int32_t data_size);
  // Removes the element: first from the tree, then its value is released.
  bool Delete(std::span<const VqVariant> key);
  TVqNode* Find(std::span<const VqVariant> key) const;
  // The element at `index` in key order; VqError when out of range.
  TVqNode& GetNode(int32_t index);
  // Removes every element; the tree is empty before the first value is released.
  void Clear();

  int32_t Count() const { return count_; }
  bool CaseSensitive() const { return case_sensitive_; }
  // A filled tree keeps its order: changing the rule then raises VqError.
  void SetCaseSensitive(bool value);
  const TVqNode* Root() const { return root_; }
  // The type codes the tree's keys have per position.
  const std::vector<uint16_t>& KeyTypes() const { return key_types_; }

 private:
  TVqNode* AllocNode();
  void CheckKeyTypes(std::span<const VqVariant> key);
  void ReplaceChild(TVqNode* parent, TVqNode* old_child, TVqNode* new_child);
  TVqNode* RotateLeft(TVqNode* node);
  TVqNode* RotateRight(TVqNode* node);
  TVqNode* Rebalance(TVqNode* node);
  void RetraceInsert(TVqNode* node);
  void RetraceDelete(TVqNode* parent, bool left_shortened);
  void Unlink(TVqNode* node);
  void BuildPositionIndex();

  NodeDataOwner& owner_;
  TextCollation texts_;
  std::vector<std::unique_ptr<TVqNode[]>> blocks_;
  int32_t block_index_ = -1;
  int32_t slot_index_ = 0;
  TVqNode* root_ = nullptr;
  int32_t count_ = 0;
  std::vector<TVqNode*> position_index_;
  bool case_sensitive_ = true;
  int32_t chunk_size_ = 1;
  std::vector<uint16_t> key_types_;
};

}  // namespace framework
