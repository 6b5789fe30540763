#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/accounts.h"

namespace platform {

// Users, groups and accounts of computers in memory. Names are looked up without regard to
// ASCII case, as the system does; a new user gets a SID of its own. As built it knows the
// well-known SIDs with their English names (`SetGermanNames` switches the built-in groups to
// their German names).
class FakeAccounts : public Accounts {
 public:
  FakeAccounts();

  struct User {
    UserAccount account;
    std::string password;
    std::string sid;
  };
  struct Group {
    std::string name;
    std::string comment;
    std::string sid;
    // The members' SIDs in the order they were added.
    std::vector<std::string> members;
  };

  uint32_t AddUser(const std::string& server, const UserAccount& user,
                   const std::string& password) override;
  std::optional<UserAccount> FindUser(const std::string& server, const std::string& name) override;
  uint32_t DeleteUser(const std::string& server, const std::string& name) override;
  uint32_t AddGroup(const std::string& server, const std::string& name,
                    const std::string& comment) override;
  uint32_t DeleteGroup(const std::string& server, const std::string& name) override;
  uint32_t AddGroupMember(const std::string& server, const std::string& group,
                          const std::string& member_sid) override;
  uint32_t AccountSid(const std::string& server, const std::string& account,
                      std::string& sid) override;
  std::optional<std::string> AccountName(const std::string& sid) override;
  std::string ProcessUserSid() override { return process_user_sid; }

  // The built-in groups under their German names (Administratoren, Benutzer, ...), as a German
  // Windows names them; the groups made so far keep their names.
  void SetGermanNames();
  // The group of a computer by its name; nullptr when there is none.
  const Group* FindGroup(const std::string& server, const std::string& name) const;
  // The names of the groups of a computer whose members include `sid`.
  std::vector<std::string> GroupsOf(const std::string& server, const std::string& sid) const;

  // Users and groups by computer and upper-cased name.
  std::map<std::pair<std::string, std::string>, User> users;
  std::map<std::pair<std::string, std::string>, Group> groups;
  // Accounts that are neither users nor groups made here, by SID: their names.
  std::map<std::string, std::string> well_known;
  std::string process_user_sid = "S-1-5-21-7-7-7-1000";
  // The status NetUserAdd answers instead of adding (0: it adds).
  uint32_t add_user_error = 0;
  // A library or function the system lacks: every call throws MissingSystemFunction with it.
  std::string missing;
  // Every call in order: its function name and the account or group it names.
  std::vector<std::string> calls;

 private:
  void Call(const std::string& what);
  std::string NextSid();

  int next_rid_ = 1001;
};

}  // namespace platform
