/*
 * Keeps a registry in memory as one tree of nodes per root. Opening, creating or deleting a key
 * first asks for a scripted failure, then turns the caller's path into the stored path of its view
 * and walks the tree by upper-case names. An open key holds that stored path and its access bits,
 * not a node, and looks the node up again for each value or enumeration call. Put, Get, HasKey and
 * Dump reach the tree directly, past failures and views. Open keys count themselves in the
 * registry, so it must outlive them.
 */
#include "platform/fake/fake_registry.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace platform {

namespace {

// Folds a to z only ('a' 97 becomes 'A' 65); other bytes stay as they are, so the result does not
// depend on the locale.
std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return result;
}

// Empty parts are dropped: "SOFTWARE\\App\\" gives {"SOFTWARE", "App"}, and an empty path gives no
// parts, which names the root itself.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Compares whole parts, so "SOFTWARE\\ClientsX" is not below "SOFTWARE\\Clients", while a path
// equal to the prefix counts as below it.
bool StartsWithPath(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
  if (prefix.size() > path.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(path[i]) != Upper(prefix[i])) return false;
  }
  return true;
}

}  // namespace

struct FakeRegistry::Node {
  using Values = std::vector<std::pair<std::string, RegistryValue>>;

  Values::iterator FindValue(const std::string& value_name) {
    const std::string wanted = Upper(value_name);
    return std::find_if(values.begin(), values.end(),
                        [&](const auto& value) { return Upper(value.first) == wanted; });
  }

  // Overwriting keeps the value's place in the enumeration and the spelling of its first name;
  // only type and data change.
  void SetValue(const std::string& value_name, uint32_t type, std::string_view data) {
    auto it = FindValue(value_name);
    if (it == values.end()) {
      values.emplace_back(value_name, RegistryValue{type, std::string(data)});
    } else {
      it->second = RegistryValue{type, std::string(data)};
    }
  }

  // The spelling the key was created with, which enumeration and Dump report; the map key above it
  // in the tree is folded.
  std::string name;
  Values values;
  // By upper-case name, so that enumeration is sorted without regard to case.
  std::map<std::string, std::unique_ptr<Node>> children;
};

// An open key remembers the stored path it names; a key deleted meanwhile reports so.
class FakeRegistry::Key : public RegistryKey {
 public:
  Key(FakeRegistry& owner, RootKey root, std::vector<std::string> path, uint32_t access)
      : owner_(owner), root_(root), path_(std::move(path)), access_(access) {
    ++owner_.open_keys;
  }
  ~Key() override { --owner_.open_keys; }

  uint32_t QueryValue(const std::string& name, RegistryValue& value) override {
    Node* node = nullptr;
    if (uint32_t error = Check(RegistryOperation::kQuery, kKeyQueryValue, node)) return error;
    auto it = node->FindValue(name);
    if (it == node->values.end()) return kErrorFileNotFound;
    value = it->second;
    return kErrorSuccess;
  }

  uint32_t SetValue(const std::string& name, uint32_t type, std::string_view data) override {
    Node* node = nullptr;
    if (uint32_t error = Check(RegistryOperation::kSet, kKeySetValue, node)) return error;
    node->SetValue(name, type, data);
    return kErrorSuccess;
  }

  uint32_t DeleteValue(const std::string& name) override {
    Node* node = nullptr;
    if (uint32_t error = Check(RegistryOperation::kDeleteValue, kKeySetValue, node)) return error;
    auto it = node->FindValue(name);
    if (it == node->values.end()) return kErrorFileNotFound;
    // Later values move down by one, so a caller that deletes while enumerating upwards by index
    // skips a value.
    node->values.erase(it);
    return kErrorSuccess;
  }

  uint32_t ValueNameAt(uint32_t index, std::string& name) override {
    Node* node = nullptr;
    if (uint32_t error = Check(RegistryOperation::kEnumerate, kKeyQueryValue, node)) return error;
    if (index >= node->values.size()) return kErrorNoMoreItems;
    return Fit(node->values[index].first, name);
  }

  uint32_t SubKeyNameAt(uint32_t index, std::string& name) override {
    Node* node = nullptr;
    if (uint32_t error = Check(RegistryOperation::kEnumerate, kKeyEnumerateSubKeys, node)) {
      return error;
    }
    if (index >= node->children.size()) return kErrorNoMoreItems;
    // The map is keyed by the folded name, so the name is taken from the node to give back the
    // original spelling.
    return Fit(std::next(node->children.begin(), index)->second->name, name);
  }

  uint32_t DeleteSubKey(const std::string& name, uint32_t view) override {
    if (auto failure = owner_.Failure(RegistryOperation::kDeleteKey)) return *failure;
    if (owner_.Find(root_, path_) == nullptr) return kErrorKeyDeleted;
    // path_ is already a stored path, so the child is appended without another pass through
    // RealPath.
    std::vector<std::string> child = path_;
    for (auto& part : SplitPath(name)) child.push_back(std::move(part));
    return owner_.Remove(root_, child);
  }

 private:
  // The order decides which error is seen: a scripted failure, then missing access, then a deleted
  // key. The node is looked up afresh because Remove destroys nodes and a kept pointer would
  // dangle; a key created again at the same path therefore answers again. On an error the caller
  // must not use node.
  uint32_t Check(RegistryOperation operation, uint32_t needed, Node*& node) {
    if (auto failure = owner_.Failure(operation)) return *failure;
    // All needed bits must be present; a part of them is not enough.
    if ((access_ & needed) != needed) return kErrorAccessDenied;
    node = owner_.Find(root_, path_);
    return node == nullptr ? kErrorKeyDeleted : kErrorSuccess;
  }

  // A name exactly as long as the buffer size is refused too, and then the caller's string stays
  // unchanged.
  static uint32_t Fit(const std::string& stored, std::string& name) {
    if (stored.size() >= kRegistryNameBufferSize) return kErrorMoreData;
    name = stored;
    return kErrorSuccess;
  }

  FakeRegistry& owner_;
  RootKey root_;
  std::vector<std::string> path_;
  uint32_t access_;
};

FakeRegistry::FakeRegistry() {
  // Find and Make dereference the root without a check, so each root needs its node from the
  // start.
  for (auto& root : roots_) root = std::make_unique<Node>();
  Make(RootKey::kLocalMachine, {"SOFTWARE"});
}

FakeRegistry::~FakeRegistry() = default;

void FakeRegistry::SetWow64Views(bool wow64) {
  wow64_ = wow64;
  // The 32-bit view maps SOFTWARE itself to this key, so without it opening SOFTWARE would report
  // a missing key. Keys opened earlier keep the path they were resolved to.
  if (wow64_) Make(RootKey::kLocalMachine, {"SOFTWARE", "WOW6432Node"});
}

std::optional<uint32_t> FakeRegistry::Failure(RegistryOperation operation) const {
  auto it = failures.find(operation);
  if (it == failures.end()) return std::nullopt;
  return it->second;
}

// With the views on, "SOFTWARE\\App" becomes "SOFTWARE\\WOW6432Node\\App" unless the access holds
// the 64-bit flag; "SOFTWARE\\Clients\\Mail" stays as it is, being below a shared key.
std::vector<std::string> FakeRegistry::RealPath(RootKey root, const std::string& path,
                                                uint32_t access) const {
  std::vector<std::string> parts = SplitPath(path);
  if (!wow64_ || root != RootKey::kLocalMachine || (access & kKeyWow64_64Key) != 0) return parts;
  if (parts.empty() || Upper(parts[0]) != "SOFTWARE") return parts;
  // A path that already spells out the 32-bit branch must not get the part a second time.
  if (parts.size() > 1 && Upper(parts[1]) == "WOW6432NODE") return parts;
  for (const auto& shared : shared_keys) {
    if (StartsWithPath(parts, SplitPath(shared))) return parts;
  }
  parts.insert(parts.begin() + 1, "WOW6432Node");
  return parts;
}

// An empty path gives the root node. The tree owns the result, which is valid until that key is
// removed.
FakeRegistry::Node* FakeRegistry::Find(RootKey root, const std::vector<std::string>& path) const {
  Node* node = roots_[static_cast<size_t>(root)].get();
  for (const auto& part : path) {
    auto it = node->children.find(Upper(part));
    if (it == node->children.end()) return nullptr;
    node = it->second.get();
  }
  return node;
}

FakeRegistry::Node* FakeRegistry::Make(RootKey root, const std::vector<std::string>& path) {
  Node* node = roots_[static_cast<size_t>(root)].get();
  for (const auto& part : path) {
    // Indexing adds an empty pointer for a missing key, filled in just below; an existing key
    // keeps its node and its first spelling.
    auto& child = node->children[Upper(part)];
    if (!child) {
      child = std::make_unique<Node>();
      child->name = part;
    }
    node = child.get();
  }
  return node;
}

// Deletes a key together with its values, but refuses a root and a key that still has subkeys, so
// a caller must delete from the leaves upwards.
uint32_t FakeRegistry::Remove(RootKey root, std::vector<std::string> path) {
  if (path.empty()) return kErrorAccessDenied;
  Node* node = Find(root, path);
  if (node == nullptr) return kErrorFileNotFound;
  if (!node->children.empty()) return kErrorAccessDenied;
  const std::string name = Upper(path.back());
  path.pop_back();
  // The parent surely exists, since the key below it was just found.
  Find(root, path)->children.erase(name);
  return kErrorSuccess;
}

uint32_t FakeRegistry::OpenKey(RootKey root, const std::string& path, uint32_t access,
                               std::unique_ptr<RegistryKey>& key) {
  if (auto failure = Failure(RegistryOperation::kOpen)) return *failure;
  std::vector<std::string> real = RealPath(root, path, access);
  // Checked before the key object is made, so a failed open leaves the caller's pointer and the
  // open count unchanged.
  if (Find(root, real) == nullptr) return kErrorFileNotFound;
  key = std::make_unique<Key>(*this, root, std::move(real), access);
  return kErrorSuccess;
}

uint32_t FakeRegistry::CreateKey(RootKey root, const std::string& path, uint32_t access,
                                 std::unique_ptr<RegistryKey>& key) {
  if (auto failure = Failure(RegistryOperation::kCreate)) return *failure;
  std::vector<std::string> real = RealPath(root, path, access);
  // Missing parents are created as well, and an existing key is simply opened. This must come
  // before the path is moved into the key object.
  Make(root, real);
  key = std::make_unique<Key>(*this, root, std::move(real), access);
  return kErrorSuccess;
}

uint32_t FakeRegistry::DeleteKey(RootKey root, const std::string& path, uint32_t view) {
  if (auto failure = Failure(RegistryOperation::kDeleteKey)) return *failure;
  return Remove(root, RealPath(root, path, view));
}

void FakeRegistry::Put(RootKey root, const std::string& path, const std::string& name,
                       uint32_t type, std::string_view data) {
  Make(root, SplitPath(path))->SetValue(name, type, data);
}

void FakeRegistry::PutString(RootKey root, const std::string& path, const std::string& name,
                             std::string_view text) {
  std::string data(text);
  // The stored data includes the zero: "ab" is kept as three bytes, and Get returns all three.
  data.push_back('\0');
  Put(root, path, name, kRegSz, data);
}

// A missing key and a missing value both give nullopt; HasKey tells them apart.
std::optional<RegistryValue> FakeRegistry::Get(RootKey root, const std::string& path,
                                               const std::string& name) const {
  Node* node = Find(root, SplitPath(path));
  if (node == nullptr) return std::nullopt;
  auto it = node->FindValue(name);
  if (it == node->values.end()) return std::nullopt;
  return it->second;
}

bool FakeRegistry::HasKey(RootKey root, const std::string& path) const {
  return Find(root, SplitPath(path)) != nullptr;
}

std::vector<std::string> FakeRegistry::Dump() const {
  std::vector<std::string> lines;
  // A std::function, because the lambda calls itself for the subkeys.
  std::function<void(const Node&, const std::string&)> walk = [&](const Node& node,
                                                                  const std::string& path) {
    lines.push_back(path);
    std::vector<std::string> values;
    for (const auto& [name, value] : node.values) {
      values.push_back(path + "|" + name + "|" + std::to_string(value.type) + "|" + value.data);
    }
    // Values are stored in creation order; sorting makes two registries with the same content dump
    // alike however they were filled.
    std::sort(values.begin(), values.end());
    lines.insert(lines.end(), values.begin(), values.end());
    for (const auto& [upper, child] : node.children) walk(*child, path + "\\" + child->name);
  };
  for (size_t root = 0; root < roots_.size(); ++root) {
    if (roots_[root]) walk(*roots_[root], std::to_string(root));
  }
  return lines;
}

}  // namespace platform
