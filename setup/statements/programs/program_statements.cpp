#include "setup/statements/programs/program_statements.h"

namespace qex {

void AddProgramStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kPrograms;
  catalogue.DeclarePending("Run Program", kFamily, ResultOptional(4));
  catalogue.DeclarePending("Run Program As", kFamily, ResultOptional(8));
  catalogue.DeclarePending("Run Light Mode Setup", kFamily, ResultOptional(2));
  catalogue.DeclarePending("Extract 7Zip Archive", kFamily, ResultOptional(3));
  catalogue.DeclarePending("Find All Files", kFamily, ResultRequired(4));
  catalogue.DeclarePending("Delete Files Recursive", kFamily);
}

}  // namespace qex
