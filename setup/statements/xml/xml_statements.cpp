/*
 * Declares both XML statements in the catalogue under one family. The reading one also gets a
 * check on parameter 1, its result variable.
 */
#include "setup/statements/xml/xml_statements.h"

#include "setup/script/statement_validation.h"

namespace qex {

void AddXmlStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kXml;
  catalogue.Declare("Edit XML File", kFamily, EditXmlFile);
  catalogue.Declare("Get XML File Settings", kFamily, GetXmlFileSettings,
                    {.check = ResultRequired<1>});
}

}  // namespace qex
