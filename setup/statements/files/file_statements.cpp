#include "setup/statements/files/file_statements.h"

#include "setup/statements/files/get_folder_location.h"
#include "setup/statements/files/path_statements.h"
#include "setup/statements/files/text_file_statements.h"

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
  catalogue.Declare("Get Folder Location", kFamily, StatementGetFolderLocation, ResultRequired(1));
  catalogue.Declare("Read from Text File", kFamily, StatementReadFromTextFile,
                    Check(ValidationRule::kReadFromTextFile));
  catalogue.Declare("Write to Text File", kFamily, StatementWriteToTextFile);
  catalogue.Declare("Get INI File Settings", kFamily, StatementGetIniFileSettings,
                    ResultRequired(1));
}

}  // namespace qex
