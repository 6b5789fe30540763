#include "setup/statements/variables/variable_statements.h"

#include "setup/statements/variables/environment_statements.h"
#include "setup/statements/variables/mathematics.h"
#include "setup/statements/variables/set_variable.h"
#include "setup/statements/variables/text_statements.h"

namespace qex {

void AddVariableStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kVariables;
  catalogue.Declare("Set Variable", kFamily, StatementSetVariable,
                    Check(ValidationRule::kSetVariable));
  catalogue.Declare("Localization Variable", kFamily, StatementLocalizationVariable,
                    ResultRequired(1));
  catalogue.Declare("Mathematics", kFamily, StatementMathematics,
                    Check(ValidationRule::kMathematics));
  catalogue.Declare("Parse String", kFamily, StatementParseString,
                    Check(ValidationRule::kParseString));
  catalogue.Declare("Replace String", kFamily, StatementReplaceString,
                    Check(ValidationRule::kChangesVariable));
  catalogue.Declare("Convert Case", kFamily, StatementConvertCase,
                    Check(ValidationRule::kChangesVariable));
  catalogue.Declare("Get Temporary File", kFamily, StatementGetTemporaryFile, ResultRequired(1));
  catalogue.Declare("Get Environment", kFamily, StatementGetEnvironment, ResultRequired(2));
}

}  // namespace qex
