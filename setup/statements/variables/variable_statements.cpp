/*
 * Registers the variable statements in the catalogue, pairing each script name with the function
 * that runs it and a check of its parameters. The checks work on a statement under validation, not
 * on a run: they reject it when a needed variable name is missing and otherwise define the names
 * it will set, so that later statements can refer to them. Parameter numbers here must agree with
 * those the run functions read.
 */
#include "setup/statements/variables/variable_statements.h"

#include "setup/script/statement_validation.h"
#include "setup/statements/variables/environment_statements.h"
#include "setup/statements/variables/mathematics.h"
#include "setup/statements/variables/set_variable.h"
#include "setup/statements/variables/text_statements.h"
#include "setup/variables/variables.h"

namespace qex {

namespace {

// Parameter 1 is the variable's name, with the persist flag after kPersistSeparator.
StatementRejection CheckSetVariable(StatementValidation& statement) {
  const std::string target = statement.Param(1);
  // Without a separator find returns npos, and substr then takes the whole parameter as the name.
  const std::string variable = target.substr(0, target.find(kPersistSeparator));
  if (variable.empty()) return kVariableRequired;
  statement.Define(variable);
  return std::nullopt;
}

// A variable flagged as persistent is declared for the whole script, before its statement.
void DeclarePersistentVariable(StatementValidation& statement) {
  const std::string target = statement.Param(1);
  const size_t separator = target.find(kPersistSeparator);
  if (separator == std::string::npos) return;
  const std::string name = target.substr(0, separator);
  // The flag has to be exactly "TRUE", the same comparison the running statement makes; "true"
  // declares nothing. The string_view size leaves out the terminating zero, so the flag starts
  // right behind the separator.
  if (target.substr(separator + std::string_view(kPersistSeparator).size()) == "TRUE" &&
      !statement.VariableExists(name)) {
    statement.Define(name);
  }
}

// Operations 13 and 14 may leave their result unused.
StatementRejection CheckMathematics(StatementValidation& statement) {
  const std::string operation = statement.Param(3);
  // These two seed the generator, so they are useful for their effect alone; the run function
  // accepts an empty target.
  if (operation == "13" || operation == "14") {
    statement.DefineIfGiven(4);
    return std::nullopt;
  }
  return statement.RequireResult(4);
}

// At least one of the two parts is kept.
StatementRejection CheckParseString(StatementValidation& statement) {
  // Either name may be empty, as the run function skips that part, but with both empty the split
  // would store nothing.
  if (statement.Param(3).empty() && statement.Param(4).empty()) return kVariableRequired;
  statement.DefineIfGiven(3);
  statement.DefineIfGiven(4);
  return std::nullopt;
}

}  // namespace

void AddVariableStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kVariables;
  catalogue.Declare("Set Variable", kFamily, StatementSetVariable,
                    {.check = CheckSetVariable,
                     .declaration = DeclarePersistentVariable,
                     .flags = kChangesOnlyVariables});
  catalogue.Declare("Localization Variable", kFamily, StatementLocalizationVariable,
                    {.check = ResultRequired<1>});
  catalogue.Declare("Mathematics", kFamily, StatementMathematics, {.check = CheckMathematics});
  catalogue.Declare("Parse String", kFamily, StatementParseString, {.check = CheckParseString});
  // This statement and "Convert Case" read the variable named in parameter 1 and write the result
  // back to it, so they share one check.
  catalogue.Declare("Replace String", kFamily, StatementReplaceString, {.check = ChangesVariable});
  catalogue.Declare("Convert Case", kFamily, StatementConvertCase, {.check = ChangesVariable});
  catalogue.Declare("Get Temporary File", kFamily, StatementGetTemporaryFile,
                    {.check = ResultRequired<1>});
  // The result's name is parameter 2 here; parameter 1 is the environment name, and leaving it
  // empty asks for the whole environment.
  catalogue.Declare("Get Environment", kFamily, StatementGetEnvironment,
                    {.check = ResultRequired<2>});
}

}  // namespace qex
