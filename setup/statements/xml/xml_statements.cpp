#include "setup/statements/xml/xml_statements.h"

namespace qex {

void AddXmlStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kXml;
  catalogue.DeclarePending("Edit XML File", kFamily);
  catalogue.DeclarePending("Get XML File Settings", kFamily, ResultRequired(1));
}

}  // namespace qex
