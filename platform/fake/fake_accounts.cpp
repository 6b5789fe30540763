/*
 * Plays the Windows account functions over two maps, one of users and one of groups, both keyed by
 * computer and upper-cased name; the empty computer name stands for this machine. The overridden
 * calls defined here go through Call, which logs them and may throw, then work on the maps and
 * answer network-management status codes. SIDs tie the maps together: a group's members are SIDs,
 * so deleting a user must also clear its SID from the groups. FindGroup and GroupsOf let a test
 * inspect the result without adding to the log.
 */
#include "platform/fake/fake_accounts.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

std::string UpperAscii(std::string text) {
  // The lambda takes an unsigned char because toupper is undefined for negative values, which
  // bytes above 0x7F can be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

struct BuiltinGroupNames {
  const char* sid;
  const char* english;
  const char* german;
};

constexpr BuiltinGroupNames kFakeBuiltinGroups[] = {
    {"S-1-5-32-544", "Administrators", "Administratoren"},
    {"S-1-5-32-545", "Users", "Benutzer"},
    {"S-1-5-32-546", "Guests", "Gaeste"},
    {"S-1-5-32-547", "Power Users", "Hauptbenutzer"},
    {"S-1-5-32-551", "Backup Operators", "Sicherungs-Operatoren"},
    {"S-1-5-32-555", "Remote Desktop Users", "Remotedesktopbenutzer"},
};

constexpr uint32_t kFakeNerrInvalidComputer = 2351;

}  // namespace

FakeAccounts::FakeAccounts() {
  // `process_user_sid` already has its initial value here, as member initializers run before the
  // constructor body; a test that changes it later must add the new SID to `well_known` itself.
  well_known = {{"S-1-1-0", "Everyone"},
                {"S-1-5-11", "Authenticated Users"},
                {"S-1-5-18", "SYSTEM"},
                {process_user_sid, "setupuser"}};
  for (const BuiltinGroupNames& group : kFakeBuiltinGroups) {
    groups[{"", UpperAscii(group.english)}] = Group{group.english, "", group.sid, {}};
  }
}

void FakeAccounts::SetGermanNames() {
  for (const BuiltinGroupNames& group : kFakeBuiltinGroups) {
    // Looks for the English key, so a second call finds nothing to rename and changes nothing.
    auto it = groups.find({"", UpperAscii(group.english)});
    if (it == groups.end()) continue;
    // The group is moved out before the erase, which would destroy it. Its SID and members
    // survive; only name and key change, from "USERS" to "BENUTZER" for example.
    Group renamed = std::move(it->second);
    groups.erase(it);
    renamed.name = group.german;
    groups[{"", UpperAscii(group.german)}] = std::move(renamed);
  }
}

void FakeAccounts::Call(const std::string& what) {
  // Logged before the throw, so a call that fails for a missing function still shows in `calls`.
  calls.push_back(what);
  if (!missing.empty()) throw MissingSystemFunction(missing + " is missing");
}

// Numbers start at 1001, just above the process user's 1000. The counter is shared by users and
// groups of all computers and never steps back, so a deleted account's SID is not handed out
// again.
std::string FakeAccounts::NextSid() { return "S-1-5-21-7-7-7-" + std::to_string(next_rid_++); }

uint32_t FakeAccounts::AddUser(const std::string& server, const UserAccount& user,
                               const std::string& password) {
  Call("NetUserAdd " + user.name);
  if (add_user_error != 0) return add_user_error;
  if (!server.empty() && server != "\\\\FILESERVER") return kFakeNerrInvalidComputer;
  const std::pair<std::string, std::string> key{server, UpperAscii(user.name)};
  // Users and groups of a computer share one name space; AddGroup checks both maps too.
  if (users.contains(key) || groups.contains(key)) return kNerrUserExists;
  users[key] = User{user, password, NextSid()};
  return 0;
}

std::optional<UserAccount> FakeAccounts::FindUser(const std::string& server,
                                                  const std::string& name) {
  Call("NetUserGetInfo " + name);
  auto it = users.find({server, UpperAscii(name)});
  if (it == users.end()) return std::nullopt;
  return it->second.account;
}

uint32_t FakeAccounts::DeleteUser(const std::string& server, const std::string& name) {
  Call("NetUserDel " + name);
  auto it = users.find({server, UpperAscii(name)});
  if (it == users.end()) return kNerrUserNotFound;
  // Must come before the erase, since the SID is read through `it`. Groups of other computers lose
  // the member as well.
  for (auto& [group_key, group] : groups) std::erase(group.members, it->second.sid);
  users.erase(it);
  return 0;
}

uint32_t FakeAccounts::AddGroup(const std::string& server, const std::string& name,
                                const std::string& comment) {
  Call("NetLocalGroupAdd " + name);
  const std::pair<std::string, std::string> key{server, UpperAscii(name)};
  if (groups.contains(key)) return kNerrGroupExists;
  if (users.contains(key)) return kNerrUserExists;
  groups[key] = Group{name, comment, NextSid(), {}};
  return 0;
}

uint32_t FakeAccounts::DeleteGroup(const std::string& server, const std::string& name) {
  Call("NetLocalGroupDel " + name);
  return groups.erase({server, UpperAscii(name)}) == 1 ? 0 : kNerrGroupNotFound;
}

uint32_t FakeAccounts::AddGroupMember(const std::string& server, const std::string& group,
                                      const std::string& member_sid) {
  Call("NetLocalGroupAddMembers " + group);
  auto it = groups.find({server, UpperAscii(group)});
  if (it == groups.end()) return kNerrGroupNotFound;
  std::vector<std::string>& members = it->second.members;
  // A member is listed once; adding it again answers an error and keeps the order.
  if (std::ranges::find(members, member_sid) != members.end()) return kErrorMemberInAlias;
  members.push_back(member_sid);
  return 0;
}

uint32_t FakeAccounts::AccountSid(const std::string& server, const std::string& account,
                                  std::string& sid) {
  Call("LookupAccountNameW " + account);
  // Users win over groups, and both over the well-known accounts, which are found whatever the
  // server. `sid` is left untouched when nothing matches.
  if (auto it = users.find({server, UpperAscii(account)}); it != users.end()) {
    sid = it->second.sid;
    return 0;
  }
  if (auto it = groups.find({server, UpperAscii(account)}); it != groups.end()) {
    sid = it->second.sid;
    return 0;
  }
  for (const auto& [known_sid, name] : well_known) {
    if (UpperAscii(name) == UpperAscii(account)) {
      sid = known_sid;
      return 0;
    }
  }
  return kErrorNoneMapped;
}

std::optional<std::string> FakeAccounts::AccountName(const std::string& sid) {
  Call("LookupAccountSidW " + sid);
  if (auto it = well_known.find(sid); it != well_known.end()) return it->second;
  for (const auto& [key, group] : groups) {
    // Only accounts of this machine resolve by SID; one created on a named server yields nullopt.
    if (key.first.empty() && group.sid == sid) return group.name;
  }
  for (const auto& [key, user] : users) {
    if (key.first.empty() && user.sid == sid) return user.account.name;
  }
  return std::nullopt;
}

const FakeAccounts::Group* FakeAccounts::FindGroup(const std::string& server,
                                                   const std::string& name) const {
  auto it = groups.find({server, UpperAscii(name)});
  // The pointer leads into the map and holds until that group is erased.
  return it == groups.end() ? nullptr : &it->second;
}

std::vector<std::string> FakeAccounts::GroupsOf(const std::string& server,
                                                const std::string& sid) const {
  std::vector<std::string> names;
  for (const auto& [key, group] : groups) {
    if (key.first == server && std::ranges::find(group.members, sid) != group.members.end()) {
      names.push_back(group.name);
    }
  }
  return names;
}

}  // namespace platform
