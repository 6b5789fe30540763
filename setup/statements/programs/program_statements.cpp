/*
 * Declares the program and archive statements in the catalogue, tying each name to its handler
 * and, where it has a result variable, to a check of that parameter.
 */
#include "setup/statements/programs/program_statements.h"

#include "setup/script/statement_validation.h"
#include "setup/statements/programs/program_handlers.h"

namespace qex {

void AddProgramStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kPrograms;
  // The template number is the position of the result variable and must match the index that the
  // handler passes to run.Param.
  catalogue.Declare("Run Program", kFamily, StatementRunProgram, {.check = ResultOptional<5>});
  catalogue.Declare("Run Program As", kFamily, StatementRunProgramAs, {.check = ResultOptional<8>});
  catalogue.Declare("Run Light Mode Setup", kFamily, StatementRunLightModeSetup,
                    {.check = ResultOptional<2>});
  catalogue.Declare("Extract 7Zip Archive", kFamily, StatementExtract7ZipArchive,
                    {.check = ResultOptional<3>});
  catalogue.Declare("Find All Files", kFamily, StatementFindAllFiles, {.check = ResultRequired<4>});
  catalogue.Declare("Delete Files Recursive", kFamily, StatementDeleteFilesRecursive);
}

}  // namespace qex
