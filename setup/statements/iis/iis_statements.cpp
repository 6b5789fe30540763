#include "setup/statements/iis/iis_statements.h"

namespace qex {

void AddIisStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kIis;
  catalogue.DeclarePending("Get IIS Site List", kFamily, ResultRequired(1));
  catalogue.DeclarePending("Get IIS Site Index", kFamily, ResultRequired(2));
  catalogue.DeclarePending("Get IIS Property", kFamily, ResultRequired(1));
  catalogue.DeclarePending("Set IIS Property", kFamily);
  catalogue.DeclarePending("Create IIS Site", kFamily);
  catalogue.DeclarePending("Create Virtual Folder", kFamily);
  catalogue.DeclarePending("Delete IIS Site", kFamily);
  catalogue.DeclarePending("Delete Virtual Folder", kFamily);
  catalogue.DeclarePending("Control IIS Site", kFamily);
  catalogue.DeclarePending("IIS Anonymous User", kFamily, ResultRequired(1));
}

}  // namespace qex
