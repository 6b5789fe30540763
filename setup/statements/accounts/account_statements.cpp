#include "setup/statements/accounts/account_statements.h"

namespace qex {

void AddAccountStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kAccounts;
  catalogue.DeclarePending("Create Group", kFamily);
  catalogue.DeclarePending("Delete Group", kFamily);
  catalogue.DeclarePending("Create User", kFamily);
  catalogue.DeclarePending("Delete User", kFamily);
  catalogue.DeclarePending("Create Share", kFamily);
  catalogue.DeclarePending("Delete Share", kFamily);
  catalogue.DeclarePending("Set Access Control", kFamily);
}

}  // namespace qex
