#include "setup/statements/iis/iis_statements.h"

#include "setup/script/statement_validation.h"

namespace qex {

void AddIisStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kIis;
  catalogue.DeclarePending("Get IIS Site List", kFamily, {.check = ResultRequired<1>});
  catalogue.DeclarePending("Get IIS Site Index", kFamily, {.check = ResultRequired<2>});
  catalogue.DeclarePending("Get IIS Property", kFamily, {.check = ResultRequired<1>});
  catalogue.DeclarePending("Set IIS Property", kFamily);
  catalogue.DeclarePending("Create IIS Site", kFamily);
  catalogue.DeclarePending("Create Virtual Folder", kFamily);
  catalogue.DeclarePending("Delete IIS Site", kFamily);
  catalogue.DeclarePending("Delete Virtual Folder", kFamily);
  catalogue.DeclarePending("Control IIS Site", kFamily);
  catalogue.DeclarePending("IIS Anonymous User", kFamily, {.check = ResultRequired<1>});
}

}  // namespace qex
