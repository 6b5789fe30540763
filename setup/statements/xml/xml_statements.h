#pragma once

#include "setup/engine/statement_catalogue.h"

namespace qex {

// The XML file statements. None is built yet.
void AddXmlStatements(StatementCatalogue& catalogue);

}  // namespace qex
