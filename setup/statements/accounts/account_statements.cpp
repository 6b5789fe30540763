/*
 * Ties each account statement's script name to its handler, all under one family; declaring a
 * statement does not run it.
 */
#include "setup/statements/accounts/account_statements.h"

#include "setup/statements/accounts/account_statement_handlers.h"

namespace qex {

void AddAccountStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kAccounts;
  // The text must stay as scripts write it before the first bar, as in "Delete Group|g|".
  catalogue.Declare("Create Group", kFamily, StatementCreateGroup);
  catalogue.Declare("Delete Group", kFamily, StatementDeleteGroup);
  catalogue.Declare("Create User", kFamily, StatementCreateUser);
  catalogue.Declare("Delete User", kFamily, StatementDeleteUser);
  catalogue.Declare("Create Share", kFamily, StatementCreateShare);
  catalogue.Declare("Delete Share", kFamily, StatementDeleteShare);
  catalogue.Declare("Set Access Control", kFamily, StatementSetAccessControl);
}

}  // namespace qex
