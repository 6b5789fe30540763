/*
 * Enters the handlers of both XML file statements in a StatementTable by name.
 */
#include "setup/statements/xml/xml_file_statements.h"

namespace qex {

void AddXmlFileStatements(StatementTable& table) {
  table.Add("Get XML File Settings", GetXmlFileSettings);
  table.Add("Edit XML File", EditXmlFile);
}

}  // namespace qex
