/*
 * Ties the names of the file statements to their handlers in the catalogue and, for those that
 * store a result, to a check of the parameter that names the variable.
 */
#include "setup/statements/files/file_statements.h"

#include "setup/script/statement_validation.h"
#include "setup/statements/files/get_folder_location.h"
#include "setup/statements/files/path_statements.h"
#include "setup/statements/files/text_file_statements.h"

namespace qex {

namespace {

StatementRejection CheckReadFromTextFile(StatementValidation& statement) {
  // A rejection is returned at once, so parameter 3 is not defined for a statement that fails.
  // Parameter 3 is optional: leaving it out rejects nothing, and std::nullopt means the statement
  // is accepted.
  if (StatementRejection rejected = statement.RequireResult(2)) return rejected;
  statement.DefineIfGiven(3);
  return std::nullopt;
}

}  // namespace

void AddFileStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kFiles;
  catalogue.Declare("Convert Path", kFamily, StatementConvertPath, {.check = ChangesVariable});
  catalogue.Declare("Extract Path", kFamily, StatementExtractPath, {.check = ChangesVariable});
  catalogue.Declare("Does File/Folder Exist", kFamily, StatementDoesFileFolderExist,
                    {.check = ResultRequired<1>});
  catalogue.Declare("Check Disk Space", kFamily, StatementCheckDiskSpace,
                    {.check = ResultRequired<1>});
  catalogue.Declare("Get Folder Location", kFamily, StatementGetFolderLocation,
                    {.check = ResultRequired<1>});
  // The shared ResultRequired<1> check covers a result in parameter 1. This statement has its
  // result in parameter 2 and a possible second variable in 3, so it needs its own check.
  catalogue.Declare("Read from Text File", kFamily, StatementReadFromTextFile,
                    {.check = CheckReadFromTextFile});
  catalogue.Declare("Write to Text File", kFamily, StatementWriteToTextFile);
  catalogue.Declare("Get INI File Settings", kFamily, StatementGetIniFileSettings,
                    {.check = ResultRequired<1>});
}

}  // namespace qex
