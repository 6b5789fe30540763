/*
 * Answers share and access-list requests from in-memory maps with Windows status codes, so callers
 * run without touching the system. The public methods first go through Call, which throws while
 * `missing` is set; the share methods then answer `share_error` before they look at the map.
 * Access lists are read and written only for objects already in `objects`, and a successful write
 * is also logged in `writes`.
 */
#include "platform/fake/fake_access_control.h"

#include <algorithm>
#include <cctype>

#include "platform/error_codes.h"

namespace platform {
namespace {

constexpr uint32_t kFakeNerrNetNameNotFound = 2310;
constexpr uint32_t kFakeNerrDuplicateShare = 2118;

std::string ShareKey(const std::string& name) {
  std::string key = name;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return key;
}

}  // namespace

void FakeAccessControl::Call() const {
  if (!missing.empty()) throw MissingSystemFunction(missing + " is missing");
}

uint32_t FakeAccessControl::AddShare(const std::string& computer, const ShareDefinition& share) {
  Call();
  if (share_error != 0) return share_error;
  // Only adding refuses another computer; finding and deleting look its shares up in the map.
  if (!computer.empty()) return remote_share_error;
  // An existing share keeps its definition: "data" after "Data" answers 2118.
  auto [it, added] = shares.try_emplace({computer, ShareKey(share.name)}, share);
  return added ? 0 : kFakeNerrDuplicateShare;
}

uint32_t FakeAccessControl::FindShare(const std::string& computer, const std::string& name) {
  Call();
  if (share_error != 0) return share_error;
  return shares.contains({computer, ShareKey(name)}) ? 0 : kFakeNerrNetNameNotFound;
}

uint32_t FakeAccessControl::DeleteShare(const std::string& computer, const std::string& name) {
  Call();
  if (share_error != 0) return share_error;
  return shares.erase({computer, ShareKey(name)}) == 1 ? 0 : kFakeNerrNetNameNotFound;
}

uint32_t FakeAccessControl::ReadAccessList(SecuredObjectKind kind, const std::string& name,
                                           std::optional<AccessList>& list) {
  Call();
  auto it = objects.find({kind, name});
  if (it == objects.end()) return kErrorFileNotFound;
  // An object may hold no list: `list` becomes empty and the status is still 0.
  list = it->second;
  return 0;
}

uint32_t FakeAccessControl::WriteAccessList(SecuredObjectKind kind, const std::string& name,
                                            const std::optional<AccessList>& list) {
  Call();
  auto it = objects.find({kind, name});
  if (it == objects.end()) return kErrorFileNotFound;
  it->second = list;
  writes.push_back({kind, name, list});
  return 0;
}

}  // namespace platform
