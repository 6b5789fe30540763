#include "setup/statements/xml/xml_statements.h"

namespace qex {

void AddXmlStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kXml;
  catalogue.Declare("Edit XML File", kFamily, EditXmlFile);
  catalogue.Declare("Get XML File Settings", kFamily, GetXmlFileSettings, ResultRequired(1));
}

}  // namespace qex
