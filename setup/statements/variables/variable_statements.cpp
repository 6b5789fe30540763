#include "setup/statements/variables/variable_statements.h"

#include "setup/statements/variables/set_variable.h"

namespace qex {

void AddVariableStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kVariables;
  catalogue.Declare("Set Variable", kFamily, StatementSetVariable,
                    Check(ValidationRule::kSetVariable));
  catalogue.DeclarePending("Localization Variable", kFamily, ResultRequired(1));
  catalogue.DeclarePending("Mathematics", kFamily, Check(ValidationRule::kMathematics));
  catalogue.DeclarePending("Parse String", kFamily, Check(ValidationRule::kParseString));
  catalogue.DeclarePending("Replace String", kFamily, Check(ValidationRule::kChangesVariable));
  catalogue.DeclarePending("Convert Case", kFamily, Check(ValidationRule::kChangesVariable));
  catalogue.DeclarePending("Get Temporary File", kFamily, ResultRequired(1));
  catalogue.DeclarePending("Get Environment", kFamily, ResultRequired(2));
}

}  // namespace qex
