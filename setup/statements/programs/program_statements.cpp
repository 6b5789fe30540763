#include "setup/statements/programs/program_statements.h"

#include "setup/statements/programs/program_handlers.h"

namespace qex {

void AddProgramStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kPrograms;
  catalogue.Declare("Run Program", kFamily, StatementRunProgram, ResultOptional(5));
  catalogue.Declare("Run Program As", kFamily, StatementRunProgramAs, ResultOptional(8));
  catalogue.Declare("Run Light Mode Setup", kFamily, StatementRunLightModeSetup, ResultOptional(2));
  catalogue.Declare("Extract 7Zip Archive", kFamily, StatementExtract7ZipArchive,
                    ResultOptional(3));
  catalogue.Declare("Find All Files", kFamily, StatementFindAllFiles, ResultRequired(4));
  catalogue.Declare("Delete Files Recursive", kFamily, StatementDeleteFilesRecursive);
}

}  // namespace qex
