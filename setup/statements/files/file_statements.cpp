#include "setup/statements/files/file_statements.h"

#include "setup/statements/files/path_statements.h"

namespace qex {

void AddFileStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kFiles;
  catalogue.Declare("Convert Path", kFamily, StatementConvertPath,
                    Check(ValidationRule::kChangesVariable));
  catalogue.Declare("Extract Path", kFamily, StatementExtractPath,
                    Check(ValidationRule::kChangesVariable));
  catalogue.Declare("Does File/Folder Exist", kFamily, StatementDoesFileFolderExist,
                    ResultRequired(1));
  catalogue.Declare("Check Disk Space", kFamily, StatementCheckDiskSpace, ResultRequired(1));
  catalogue.DeclarePending("Get Folder Location", kFamily, ResultRequired(1));
  catalogue.DeclarePending("Read from Text File", kFamily,
                           Check(ValidationRule::kReadFromTextFile));
  catalogue.DeclarePending("Write to Text File", kFamily);
  catalogue.DeclarePending("Get INI File Settings", kFamily, ResultRequired(1));
}

}  // namespace qex
