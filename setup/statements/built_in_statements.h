#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// Every statement the setup program knows, built or pending.
StatementCatalogue BuiltInStatements();

}  // namespace qex
