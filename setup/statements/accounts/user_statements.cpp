#include <exception>
#include <string>
#include <vector>

#include "platform/secret_text.h"
#include "setup/integration/accounts/local_accounts.h"
#include "setup/statements/accounts/account_statement_handlers.h"
#include "setup/statements/install/install_steps.h"
#include "setup/text/comma_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The status of a call whose result the script never sees: a failure goes to the debug log.
void LogAccountFailure(DebugLog& log, const std::string& what, uint32_t status) {
  if (status == 0) return;
  log.Write(what + " (status " + std::to_string(status) + ")");
}

// The group list of Create User: comma text whose items are comma text, the first field of
// each naming a group.
std::vector<std::string> GroupNames(const std::string& list) {
  std::vector<std::string> groups;
  for (const std::string& item : FromCommaText(list)) {
    const std::vector<std::string> fields = FromCommaText(item);
    if (!fields.empty() && !fields.front().empty()) groups.push_back(fields.front());
  }
  return groups;
}

void CreateUser(ScriptRun& run) {
  const InstallParams params(run);
  NewLocalUser user;
  user.name = params.Expanded(1);
  user.full_name = params.Localized(2, 1);
  user.comment = params.Localized(3, 2);
  user.cannot_change_password = TextToBool(params.Raw(5));
  user.password_never_expires = TextToBool(params.Raw(6));
  user.disabled = TextToBool(params.Raw(7));
  user.server = params.Expanded(8);
  user.groups = GroupNames(params.Localized(9, 3));
  std::string expanded_password = params.Expanded(4);
  const platform::SecretText password(expanded_password);
  // A user that was not created is in the debug log already.
  CreateLocalUser(run.ctx.seams, run.ctx.Log, user, password);
}

using AccountRemoval = uint32_t (*)(platform::Accounts&, const std::string&, const std::string&);

// Delete Group and Delete User: parameter 1 names the account, parameter 2 the computer. What
// fails is logged after `what` ("Delete Group: the group ").
void DeleteAccount(ScriptRun& run, const std::string& what, AccountRemoval remove) {
  const InstallParams params(run);
  const std::string name = params.Expanded(1);
  const std::string server = params.Expanded(2);
  LogAccountFailure(run.ctx.Log, what + name + " on " + ComputerText(server) + " was not deleted",
                    remove(*run.ctx.seams.accounts, server, name));
}

}  // namespace

void StatementCreateGroup(ScriptRun& run) {
  const InstallParams params(run);
  const std::string name = params.Expanded(1);
  const std::string server = params.Expanded(3);
  LogAccountFailure(
      run.ctx.Log,
      "Create Group: the group " + name + " on " + ComputerText(server) + " was not created",
      CreateLocalGroup(*run.ctx.seams.accounts, server, name, params.Localized(2, 1)));
}

void StatementDeleteGroup(ScriptRun& run) {
  DeleteAccount(run, "Delete Group: the group ", DeleteLocalGroup);
}

// Every exception is swallowed: a setup goes on without the user, and the debug log says why.
void StatementCreateUser(ScriptRun& run) {
  try {
    CreateUser(run);
  } catch (const std::exception& error) {
    run.ctx.Log.Write(std::string("Create User failed: ") + error.what());
  }
}

void StatementDeleteUser(ScriptRun& run) {
  DeleteAccount(run, "Delete User: the user ", DeleteLocalUser);
}

}  // namespace qex
