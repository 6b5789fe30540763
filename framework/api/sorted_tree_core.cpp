/*
 * Stores elements in key order in a height-balanced binary tree. Add and Find descend from the
 * root alike, comparing integer first parts directly and calling CompareKeys only when those do
 * not decide. Add hangs a new leaf and RetraceInsert repairs the balances above it; Delete takes a
 * node out with Unlink, and RetraceDelete repairs them. GetNode reads from position_index_, which
 * Add, Delete and Clear empty and the next GetNode fills again. Nodes stay in their blocks until
 * Clear.
 */
#include "framework/api/sorted_tree_core.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "framework/api/com_support.h"

namespace framework {
namespace {

TVqKeyHead KeyHeadOf(std::span<const VqVariant> key) {
  if (key.empty() || !IsIntegerType(key.front().vt)) return {};
  return {key.front().vt, key.front().integer};
}

// The order of a key against a node when their first parts, integers of one type, differ (as
// CompareKeys orders them); 0 when the whole keys must be compared.
int KeyHeadOrder(TVqKeyHead head, const TVqNode& node) {
  // Equal values give 0 because later parts or the key length may still differ. {3, "a"} against
  // {-5, "b"} is settled here as 1, without reading a text.
  if (head.Type != node.Head.Type || head.Type == kVarEmpty || head.Value == node.Head.Value) {
    return 0;
  }
  // Value is signed: an unsigned 0xFFFFFFFFFFFFFFFF is held as -1 and would sort before 1 without
  // this cast.
  if (IsUnsignedType(head.Type)) {
    return static_cast<uint64_t>(head.Value) < static_cast<uint64_t>(node.Head.Value) ? -1 : 1;
  }
  return head.Value < node.Head.Value ? -1 : 1;
}

// A descent waits on each node's memory in turn: the next level's nodes are asked for while the
// current node's key is compared.
void PrefetchChildren(const TVqNode* node) {
  __builtin_prefetch(node->Left);
  __builtin_prefetch(node->Right);
}

}  // namespace

SortedTreeCore::SortedTreeCore(int32_t chunk_size, NodeDataOwner& owner, const TextCollation& texts)
    : owner_(owner), texts_(texts), chunk_size_(chunk_size > 0 ? chunk_size : 1) {
  // Equal to the chunk size means no free slot, so the first AllocNode makes a block.
  slot_index_ = chunk_size_;
}

// Clear calls `owner_` for the remaining values, so the owner must still be usable here.
SortedTreeCore::~SortedTreeCore() { Clear(); }

// Hands out slots in sequence: with a chunk size of 3, the fourth call opens block 1 at slot 0.
// Growing `blocks_` moves only the pointers to the blocks, so node addresses hold until Clear.
TVqNode* SortedTreeCore::AllocNode() {
  if (slot_index_ < chunk_size_ - 1) {
    ++slot_index_;
  } else {
    blocks_.push_back(std::make_unique<TVqNode[]>(static_cast<size_t>(chunk_size_)));
    ++block_index_;
    slot_index_ = 0;
  }
  return &blocks_[static_cast<size_t>(block_index_)][static_cast<size_t>(slot_index_)];
}

// A Null part fits any position, and a position known only as Null takes the first other type that
// comes: {Null, 5} and then {"x", 6} make position 0 a String.
void SortedTreeCore::CheckKeyTypes(std::span<const VqVariant> key) {
  const size_t common = std::min(key_types_.size(), key.size());
  for (size_t i = 0; i < common; ++i) {
    const uint16_t type = key[i].vt;
    if (type == kVarNull) continue;
    if (key_types_[i] == kVarNull) {
      key_types_[i] = type;
    } else if (type != key_types_[i]) {
      throw VqError("IVqSortedTree - argumenty różnych typów w identyfikatorze: [" +
                    VarTypeName(key_types_[i]) + "], [" + VarTypeName(type) + "].");
    }
  }
  for (size_t i = key_types_.size(); i < key.size(); ++i) key_types_.push_back(key[i].vt);
}

// A node is taken from the pool only for a key that is not there yet: a failed add uses none.
bool SortedTreeCore::Add(std::span<const VqVariant> key, void* data, int32_t data_size) {
  position_index_.clear();
  TVqNode* parent = nullptr;
  int order = 0;
  if (root_ == nullptr) {
    // An empty tree starts its types afresh, also after Delete took the last element.
    key_types_.clear();
    for (const VqVariant& part : key) key_types_.push_back(part.vt);
  } else {
    CheckKeyTypes(key);
    const TVqKeyHead head = KeyHeadOf(key);
    for (TVqNode* next = root_; next != nullptr; next = order < 0 ? next->Left : next->Right) {
      PrefetchChildren(next);
      parent = next;
      const std::span<const VqVariant> other = next->Key.parts();
      order = KeyHeadOrder(head, *next);
      if (order == 0) order = CompareKeys(key, other, case_sensitive_, other, texts_);
      if (order == 0) return false;
    }
  }
  // Packed before a slot is taken, so a failure while copying the key leaves the pool and the
  // links untouched.
  PackedKey packed(key);
  TVqNode* node = AllocNode();
  node->Key = std::move(packed);
  node->Head = KeyHeadOf(key);
  node->Left = node->Right = nullptr;
  node->Parent = parent;
  node->Balance = 0;
  node->Data = data;
  node->DataSize = data != nullptr ? data_size : 0;
  // `order` still holds the comparison with `parent`, the last node visited, and so picks the
  // side.
  if (parent == nullptr) {
    root_ = node;
  } else {
    (order < 0 ? parent->Left : parent->Right) = node;
    RetraceInsert(node);
  }
  ++count_;
  return true;
}

TVqNode* SortedTreeCore::Find(std::span<const VqVariant> key) const {
  const TVqKeyHead head = KeyHeadOf(key);
  TVqNode* node = root_;
  while (node != nullptr) {
    PrefetchChildren(node);
    int order = KeyHeadOrder(head, *node);
    if (order == 0) order = CompareKeys(key, node->Key.parts(), case_sensitive_, key, texts_);
    if (order == 0) return node;
    node = order < 0 ? node->Left : node->Right;
  }
  return nullptr;
}

bool SortedTreeCore::Delete(std::span<const VqVariant> key) {
  TVqNode* node = Find(key);
  if (node == nullptr) return false;
  position_index_.clear();
  Unlink(node);
  --count_;
  // The node is already unlinked and the count lowered, so a callback looking into the tree no
  // longer finds the element.
  owner_.FreeNodeData(*node);
  node->Data = nullptr;
  node->DataSize = 0;
  node->Key.clear();
  node->Head = {};
  return true;
}

void SortedTreeCore::Clear() {
  TVqNode* root = root_;
  // A local takes the blocks so that the nodes outlive the reset of the members; they are freed on
  // return.
  std::vector<std::unique_ptr<TVqNode[]>> blocks = std::move(blocks_);
  blocks_.clear();
  root_ = nullptr;
  count_ = 0;
  position_index_.clear();
  block_index_ = -1;
  slot_index_ = chunk_size_;
  key_types_.clear();
  // Post-order: children's values before their parent's.
  std::vector<std::pair<TVqNode*, bool>> stack;
  if (root != nullptr) stack.emplace_back(root, false);
  while (!stack.empty()) {
    // A copy, since emplace_back below may move the stack's storage.
    auto [node, children_done] = stack.back();
    if (!children_done) {
      stack.back().second = true;
      if (node->Right != nullptr) stack.emplace_back(node->Right, false);
      if (node->Left != nullptr) stack.emplace_back(node->Left, false);
      continue;
    }
    stack.pop_back();
    owner_.FreeNodeData(*node);
    node->Data = nullptr;
    node->Key.clear();
    node->Head = {};
  }
}

void SortedTreeCore::SetCaseSensitive(bool value) {
  if (value == case_sensitive_) return;
  if (count_ > 0) {
    throw VqError(
        "IVqSortedTree - SetCaseSensitive.\n\rNie można zmienić porównywania wielkości liter w "
        "drzewie, które zawiera elementy.");
  }
  case_sensitive_ = value;
}

TVqNode& SortedTreeCore::GetNode(int32_t index) {
  // As unsigned, -1 becomes 4294967295, so one comparison rejects negative and too large indexes.
  // The message names the last valid index, which is -1 for an empty tree.
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(count_)) {
    char text[160];
    std::snprintf(text, sizeof text, "Przekroczenie zakresu listy. Odwołanie do elementu %d z %d.",
                  static_cast<int>(index), static_cast<int>(count_ - 1));
    throw VqError(text);
  }
  if (position_index_.empty()) BuildPositionIndex();
  return *position_index_[static_cast<size_t>(index)];
}

// Walks the tree in order with its own stack, at a cost that grows with the element count; reads
// mixed with changes pay it again after each change.
void SortedTreeCore::BuildPositionIndex() {
  position_index_.reserve(static_cast<size_t>(count_));
  std::vector<TVqNode*> stack;
  TVqNode* node = root_;
  while (node != nullptr || !stack.empty()) {
    while (node != nullptr) {
      stack.push_back(node);
      node = node->Left;
    }
    node = stack.back();
    stack.pop_back();
    position_index_.push_back(node);
    node = node->Right;
  }
}

// Sets only the downward link; callers set the new child's Parent.
void SortedTreeCore::ReplaceChild(TVqNode* parent, TVqNode* old_child, TVqNode* new_child) {
  if (parent == nullptr) {
    root_ = new_child;
  } else if (parent->Left == old_child) {
    parent->Left = new_child;
  } else {
    parent->Right = new_child;
  }
}

// Lifts the left child above `node`. Both balances follow from the old ones: 2 over 1 ends as 0
// and 0, while 2 over 0 leaves 1 in `node` and -1 in the pivot.
TVqNode* SortedTreeCore::RotateRight(TVqNode* node) {
  TVqNode* pivot = node->Left;
  node->Left = pivot->Right;
  if (pivot->Right != nullptr) pivot->Right->Parent = node;
  pivot->Parent = node->Parent;
  ReplaceChild(node->Parent, node, pivot);
  pivot->Right = node;
  node->Parent = pivot;
  const int node_balance = node->Balance - 1 - std::max<int>(pivot->Balance, 0);
  node->Balance = static_cast<int8_t>(node_balance);
  pivot->Balance = static_cast<int8_t>(pivot->Balance - 1 + std::min(node_balance, 0));
  return pivot;
}

TVqNode* SortedTreeCore::RotateLeft(TVqNode* node) {
  TVqNode* pivot = node->Right;
  node->Right = pivot->Left;
  if (pivot->Left != nullptr) pivot->Left->Parent = node;
  pivot->Parent = node->Parent;
  ReplaceChild(node->Parent, node, pivot);
  pivot->Left = node;
  node->Parent = pivot;
  const int node_balance = node->Balance + 1 - std::min<int>(pivot->Balance, 0);
  node->Balance = static_cast<int8_t>(node_balance);
  pivot->Balance = static_cast<int8_t>(pivot->Balance + 1 + std::max(node_balance, 0));
  return pivot;
}

// Expects a balance of 2 or -2. A taller child leaning the other way is rotated first: 2 over -1
// over 1 becomes 2 over 2, and RotateRight then leaves 0 on top and -1 in the old top node.
TVqNode* SortedTreeCore::Rebalance(TVqNode* node) {
  if (node->Balance > 0) {
    if (node->Left->Balance < 0) RotateLeft(node->Left);
    return RotateRight(node);
  }
  if (node->Right->Balance > 0) RotateRight(node->Right);
  return RotateLeft(node);
}

void SortedTreeCore::RetraceInsert(TVqNode* node) {
  for (TVqNode* parent = node->Parent; parent != nullptr; node = parent, parent = node->Parent) {
    parent->Balance = static_cast<int8_t>(parent->Balance + (parent->Left == node ? 1 : -1));
    // The lower side has caught up: the subtree's height is unchanged, so no ancestor is affected.
    if (parent->Balance == 0) return;
    if (parent->Balance == 2 || parent->Balance == -2) {
      Rebalance(parent);
      return;
    }
  }
}

void SortedTreeCore::RetraceDelete(TVqNode* parent, bool left_shortened) {
  TVqNode* node = parent;
  bool left = left_shortened;
  while (node != nullptr) {
    node->Balance = static_cast<int8_t>(node->Balance + (left ? -1 : 1));
    // The other side still sets the height, so ancestors keep their balances.
    if (node->Balance == 1 || node->Balance == -1) return;
    TVqNode* subtree = node;
    if (node->Balance != 0) {
      const TVqNode* sibling = node->Balance > 0 ? node->Left : node->Right;
      // Read before Rebalance changes it. With a balanced sibling the rotated subtree keeps its
      // height and retracing ends; otherwise it is one level lower and the parent must be adjusted
      // too.
      const bool sibling_balanced = sibling->Balance == 0;
      subtree = Rebalance(node);
      if (sibling_balanced) return;
    }
    node = subtree->Parent;
    if (node != nullptr) left = node->Left == subtree;
  }
}

void SortedTreeCore::Unlink(TVqNode* node) {
  if (node->Left != nullptr && node->Right != nullptr) {
    // The in-order predecessor takes the node's place; nodes never change elements.
    TVqNode* predecessor = node->Left;
    while (predecessor->Right != nullptr) predecessor = predecessor->Right;
    // When the predecessor is the node's own left child, it keeps its left subtree, which is one
    // level lower than the side it replaces, so retracing starts at the predecessor itself.
    TVqNode* retrace_from = predecessor;
    bool left_shortened = true;
    if (predecessor != node->Left) {
      TVqNode* predecessor_parent = predecessor->Parent;
      predecessor_parent->Right = predecessor->Left;
      if (predecessor->Left != nullptr) predecessor->Left->Parent = predecessor_parent;
      predecessor->Left = node->Left;
      node->Left->Parent = predecessor;
      retrace_from = predecessor_parent;
      left_shortened = false;
    }
    predecessor->Right = node->Right;
    node->Right->Parent = predecessor;
    predecessor->Parent = node->Parent;
    ReplaceChild(node->Parent, node, predecessor);
    // Must precede RetraceDelete, which corrects the balance of the place taken over.
    predecessor->Balance = node->Balance;
    RetraceDelete(retrace_from, left_shortened);
  } else {
    TVqNode* child = node->Left != nullptr ? node->Left : node->Right;
    TVqNode* parent = node->Parent;
    // Read before ReplaceChild overwrites the link.
    const bool left = parent != nullptr && parent->Left == node;
    if (child != nullptr) child->Parent = parent;
    ReplaceChild(parent, node, child);
    if (parent != nullptr) RetraceDelete(parent, left);
  }
  node->Parent = node->Left = node->Right = nullptr;
}

}  // namespace framework
