#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace platform {

// The calls of the fake registry that a test can make fail.
enum class RegistryOperation { kOpen, kCreate, kQuery, kSet, kDeleteValue, kEnumerate, kDeleteKey };

// A registry held in memory, seen by a 32-bit process. Names compare with ASCII case folding;
// subkeys enumerate in sorted order, values in the order they were created.
//
// After SetWow64Views(true) the process runs on 64-bit Windows: HKEY_LOCAL_MACHINE\SOFTWARE has two
// views as Windows keeps them. The 64-bit view (KEY_WOW64_64KEY) sees the keys as stored; the
// 32-bit view (KEY_WOW64_32KEY, or neither bit) sees SOFTWARE\WOW6432Node in place of SOFTWARE,
// except for the shared keys, which both views see. The other roots have one view.
class FakeRegistry : public Registry {
 public:
  FakeRegistry();
  ~FakeRegistry() override;

  uint32_t OpenKey(RootKey root, const std::string& path, uint32_t access,
                   std::unique_ptr<RegistryKey>& key) override;
  uint32_t CreateKey(RootKey root, const std::string& path, uint32_t access,
                     std::unique_ptr<RegistryKey>& key) override;
  uint32_t DeleteKey(RootKey root, const std::string& path, uint32_t view) override;
  void SetWow64Views(bool wow64);

  // Stored content by its real path (WOW6432Node spelled out), past the views.
  void Put(RootKey root, const std::string& path, const std::string& name, uint32_t type,
           std::string_view data);
  // A REG_SZ value with its terminating zero.
  void PutString(RootKey root, const std::string& path, const std::string& name,
                 std::string_view text);
  std::optional<RegistryValue> Get(RootKey root, const std::string& path,
                                   const std::string& name) const;
  bool HasKey(RootKey root, const std::string& path) const;
  // Every key and value as text lines ("<root>\<path>" for a key, then "<key>|<name>|<type>|
  // <bytes>" for each value), in a fixed order, so that tests compare whole registries.
  std::vector<std::string> Dump() const;

  // Keys below HKEY_LOCAL_MACHINE that both views share.
  std::vector<std::string> shared_keys{"SOFTWARE\\Clients"};
  // Every call of the operation fails with the error code.
  std::map<RegistryOperation, uint32_t> failures;
  // Keys opened and not yet closed.
  int open_keys = 0;

 private:
  struct Node;
  class Key;

  std::optional<uint32_t> Failure(RegistryOperation operation) const;
  // The stored path that the path names in the view chosen by the access bits.
  std::vector<std::string> RealPath(RootKey root, const std::string& path, uint32_t access) const;
  Node* Find(RootKey root, const std::vector<std::string>& path) const;
  Node* Make(RootKey root, const std::vector<std::string>& path);
  uint32_t Remove(RootKey root, std::vector<std::string> path);

  std::array<std::unique_ptr<Node>, 5> roots_;
  bool wow64_ = false;
};

}  // namespace platform
