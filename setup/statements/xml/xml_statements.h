#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// "Get XML File Settings": element texts or attribute values of an XML file into a variable.
// Parameters: the result variable, the file, the element path ("root\child\..."), the attribute
// name (empty: the element text). Every element of the path's last level is read, the last one
// first, the values joined by "$NEWLINE$". A file that is missing or does not read gives empty
// text.
void GetXmlFileSettings(ScriptRun& run);

// "Edit XML File": writes, modifies, adds, deletes elements or removes attributes of an XML file.
// Parameters: the file, the encoding of a new document, the layout (0-2), the element path, the
// element text, the attribute list (comma text of "name,value" pairs), the operation (0-4), all
// matches, preserve white space, back up first. A file that exists but does not read, or whose
// root is another element, is left as it is; every failure is put in LASTERROR.
void EditXmlFile(ScriptRun& run);

// Declares both statements in the catalogue.
void AddXmlStatements(StatementCatalogue& catalogue);

}  // namespace qex
