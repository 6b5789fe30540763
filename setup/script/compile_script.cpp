#include "setup/script/compile_script.h"

#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/script/expression_evaluator.h"
#include "setup/script/statement_params.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kCompilation[] = "Compilation";
constexpr char kVariableRequired[] = "Variable required";
constexpr char kVariableNotDefined[] = "Variable not defined: ";

// Defined before the checks, with their values (empty unless given).
const std::pair<const char*, const char*> kPredefinedVariables[] = {
    {"Quib_TIMEOUT", "FALSE"},
    {"GPOPATH", "FALSE"},
    {"SETUPPATH", "FALSE"},
    {"NATIVE_ENGINE", "FALSE"},
    {"NATIVE_OLDLOG", ""},
    {"NATIVE_LOGGING", ""},
    {"NATIVE_ROLLBACK", "TRUE"},
    {"NATIVE_ERROR", "PROMPT"},
    {"NATIVE_OVERWRITE", "PROMPT"},
    {"NATIVE_OVERWRITE_OLDER", "FALSE"},
    {"NATIVE_PROGRESS", "0"},
    {"DELAYUNTIL_APPLYCHANGES", "FALSE"},
    {"Quib_COMPRESSCACHE", ""},
    {"Quib_DISABLEROLLBACK", ""},
    {"Quib_DISABLEVISTARESTARTMANAGER", ""},
    {"IISHOST", ""},
    {"OVERRIDECACHE", ""},
    {"QUIBLOGO", ""},
    {"TIME", ""},
    {"DATE", ""},
    {"NEWINSTANCE", ""},
    {"SELECTED", ""},
    {"WINDOWHANDLE", ""},
    {"EXEDIR", ""},
    {"EXEFILE", ""},
    {"UNINSTALLLINK", ""},
    {"ENGINECACHE", ""},
    {"COPYWEBLOCK", ""},
    {"ABORT", ""},
    {"SILENT", ""},
    {"LOGGED", ""},
    {"CMDLINE", ""},
    {"REBOOTNOW", ""},
    {"SFXPATH", ""},
    {"SFXFILE", ""},
    {"LASTERROR", ""},
    {"PROGRESSMODE", ""},
    {"CUSTOM_TASKBAR_PROGRESS_ENABLED", ""},
    {"CUSTOM_TASKBAR_PROGRESS_PERCENT", ""},
    {"CUSTOM_TASKBAR_PROGRESS_MAX", ""},
    {"PROGRESSTEXT", ""},
    {"PROGRESS", ""},
    {"LICENSE", ""},
    {"USERNAME", ""},
    {"USERCOMPANY", ""},
    {"REBOOTCOMPUTER", ""},
    {"RUNAPP", ""},
    {"WIZARD", ""},
    {"VERSION", ""},
    {"TARGETDIR", ""},
    {"STARTMENU", ""},
    {"ADVERTISE", ""},
    {"ALLUSERS", ""},
    {"COMPLETE", ""},
    {"MINIMUM", ""},
    {"PERSONALIZED", ""},
    {"GLASS", ""},
    {"MODIFY", ""},
    {"REPAIR", ""},
    {"REMOVE", ""},
    {"DATADIR", ""},
    {"PRODUCTCODE", ""},
    {"REVISIONCODE", ""},
    {"ROOTDIR", ""},
    {"MAINTENANCE", ""},
    {"NEWLINE", ""},
    {"NEEDSUPGRADE", ""},
    {"RECOMMENDEDUPGRADE", ""},
    {"TITLE", ""},
    {"COMPANY", ""},
    {"TEMPDIR", ""},
    {"SUPPORTDIR", ""},
    {"MSIFILE", ""},
    {"LANGUAGE", ""},
    {"ABORTONERROR", ""},
    {"ABORTEDONERROR", ""},
    {"SAVEDATA", ""},
};

struct Rejection {
  int index;
  std::string message;
};
using Outcome = std::optional<Rejection>;

// A string list of depths, with the check that an end statement makes against it.
class DepthStack {
 public:
  void Push(int depth) { depths_.push_back(depth); }
  // True, popping the top, when the top is `depth`; false when it is not or the stack is empty.
  bool PopIfTop(int depth) {
    if (depths_.empty() || depths_.back() != depth) return false;
    depths_.pop_back();
    return true;
  }

 private:
  std::vector<int> depths_;
};

class ScriptCompiler {
 public:
  ScriptCompiler(RunContext& ctx, const StatementCatalogue& statements)
      : ctx_(ctx), script_(ctx.Script), statements_(statements) {}

  Outcome Run() {
    Predefine();
    if (Outcome failed = Structure()) return failed;
    if (Outcome failed = Counts()) return failed;
    if (Outcome failed = Labels()) return failed;
    DeclaredVariables();
    for (int i = 0; i < Count(); ++i) {
      if (Commented(i)) continue;
      if (Outcome failed = Check(i)) return failed;
    }
    return WizardLoops();
  }

 private:
  int Count() const { return script_.StatementNames.Count(); }
  const std::string& Name(int i) const { return script_.StatementNames.Get(i); }
  bool Commented(int i) const {
    return i < script_.StatementFlags.Count() && script_.StatementFlags.Get(i) == "C";
  }
  std::string Param(int i, int n) const {
    if (i >= script_.StatementIds.Count()) return {};
    return GetStatementParam(script_.ParameterLists, script_.StatementIds.Get(i), n);
  }
  // Defines the variable a statement writes: one named as $NAME$ is NAME.
  void Define(std::string_view name) {
    SetVariable(ctx_, AsciiUpperCase(VariableName(name)), "", kCompilation);
  }
  // NAME or $NAME$ of a defined variable.
  bool NamesVariable(const std::string& text) {
    const std::string name = StripDollars(text);
    return VariableExists(ctx_, name.empty() ? text : name);
  }

  void Predefine() {
    ctx_.ScriptLabels = HashedStringList();
    ClearVariables(ctx_);
    for (const auto& [name, value] : kPredefinedVariables) {
      SetVariable(ctx_, name, value, kCompilation);
    }
  }

  Outcome Structure() {
    int depth = 0;
    int if_depth = 0;
    int while_depth = 0;
    int repeat_depth = 0;
    bool wizard_loop = false;
    DepthStack if_whiles, if_repeats, while_ifs, while_repeats, repeat_ifs, repeat_whiles;
    for (int i = 0; i < Count(); ++i) {
      if (Commented(i)) continue;
      const std::string& name = Name(i);
      if (name == "If") {
        ++ifs_;
        ++depth;
        wizard_loop = false;
        ++if_depth;
        if_whiles.Push(while_depth);
        if_repeats.Push(repeat_depth);
      } else if (name == "Wizard Loop") {
        ++ifs_;
        ++depth;
        wizard_loop = true;
      } else if (name == "End") {
        ++ends_;
        --depth;
        if (wizard_loop) continue;
        --if_depth;
        // An End without an open If fails the same way instead of reading an empty stack.
        if (!if_whiles.PopIfTop(while_depth) || !if_repeats.PopIfTop(repeat_depth)) {
          return Rejection{i, "IF conditional closed outside of LOOP scope"};
        }
      } else if (name == "Break" || name == "Continue") {
        if (repeats_ == untils_ && whiles_ == wends_) {
          return Rejection{i, name + " not allowed outside of LOOP scope"};
        }
      } else if (name == "While") {
        ++whiles_;
        ++depth;
        ++while_depth;
        while_ifs.Push(if_depth);
        while_repeats.Push(repeat_depth);
      } else if (name == "Wend") {
        ++wends_;
        --depth;
        --while_depth;
        if (!while_ifs.PopIfTop(if_depth) || !while_repeats.PopIfTop(repeat_depth)) {
          return Rejection{i, "WHILE loop closed outside of CONDITIONAL or REPEAT loop scope"};
        }
      } else if (name == "Repeat") {
        ++repeats_;
        ++depth;
        ++repeat_depth;
        repeat_ifs.Push(if_depth);
        repeat_whiles.Push(while_depth);
      } else if (name == "Until") {
        ++untils_;
        --depth;
        --repeat_depth;
        if (!repeat_ifs.PopIfTop(if_depth) || !repeat_whiles.PopIfTop(while_depth)) {
          return Rejection{i, "REPEAT loop closed outside of CONDITIONAL or WHILE loop scope"};
        }
      } else if (name == "Label" && depth != 0) {
        return Rejection{i, "LABEL statements cannot be nested inside loops/conditionals"};
      }
    }
    return std::nullopt;
  }

  Outcome Counts() const {
    const std::pair<int, int> counts[] = {{ifs_, ends_}, {whiles_, wends_}, {repeats_, untils_}};
    const char* ends[] = {"END", "WEND", "UNTIL"};
    for (size_t k = 0; k < std::size(counts); ++k) {
      const auto [opened, closed] = counts[k];
      if (closed < opened) {
        return Rejection{kBlockCountMismatch,
                         std::string("Insufficient ") + ends[k] + " statements"};
      }
      if (closed > opened) {
        return Rejection{kBlockCountMismatch, std::string("Too many ") + ends[k] + " statements"};
      }
    }
    return std::nullopt;
  }

  // Commented-out labels count too.
  Outcome Labels() {
    for (int i = 0; i < Count(); ++i) {
      if (Name(i) != "Label") continue;
      const std::string label = Param(i, 1);
      const std::string upper = AsciiUpperCase(label);
      if (ctx_.ScriptLabels.IndexOf(upper) >= 0) return Rejection{i, "LABEL re-defined: " + label};
      ctx_.ScriptLabels.Add(upper);
    }
    return std::nullopt;
  }

  // "Set Variable" statements flagged as declarations, commented-out ones too.
  void DeclaredVariables() {
    for (int i = 0; i < Count(); ++i) {
      if (Name(i) != "Set Variable") continue;
      const std::string target = Param(i, 1);
      const size_t separator = target.find(kPersistSeparator);
      if (separator == std::string::npos) continue;
      const std::string name = target.substr(0, separator);
      if (target.substr(separator + std::string_view(kPersistSeparator).size()) == "TRUE" &&
          !VariableExists(ctx_, name)) {
        Define(name);
      }
    }
  }

  // Parameter n names a result variable: required, then defined.
  Outcome RequireResult(int i, int n) {
    const std::string name = Param(i, n);
    if (name.empty()) return Rejection{i, kVariableRequired};
    Define(name);
    return std::nullopt;
  }

  void DefineIfGiven(int i, int n) {
    const std::string name = Param(i, n);
    if (!name.empty()) Define(name);
  }

  // The statement's own rule, from the catalogue; names it does not list are not checked.
  Outcome Check(int i) {
    const StatementEntry* entry = statements_.Find(Name(i));
    if (entry == nullptr) return std::nullopt;
    const int n = entry->check.parameter;
    switch (entry->check.rule) {
      case ValidationRule::kNone:
        return std::nullopt;
      case ValidationRule::kResultRequired:
        return RequireResult(i, n);
      case ValidationRule::kResultOptional:
        DefineIfGiven(i, n);
        return std::nullopt;
      case ValidationRule::kChangesVariable: {
        const std::string variable = Param(i, 1);
        if (!VariableExists(ctx_, variable)) return Rejection{i, kVariableNotDefined + variable};
        return std::nullopt;
      }
      case ValidationRule::kCondition:
        return CheckCondition(i);
      case ValidationRule::kWebMediaBlock:
        return CheckWebMediaBlock(i);
      case ValidationRule::kMathematics: {
        const std::string operation = Param(i, 3);
        if (operation == "13" || operation == "14") {
          DefineIfGiven(i, 4);
          return std::nullopt;
        }
        return RequireResult(i, 4);
      }
      case ValidationRule::kReadFromTextFile:
        if (Outcome failed = RequireResult(i, 2)) return failed;
        DefineIfGiven(i, 3);
        return std::nullopt;
      case ValidationRule::kParseString:
        if (Param(i, 3).empty() && Param(i, 4).empty()) return Rejection{i, kVariableRequired};
        DefineIfGiven(i, 3);
        DefineIfGiven(i, 4);
        return std::nullopt;
      case ValidationRule::kSetVariable: {
        const std::string target = Param(i, 1);
        const std::string variable = target.substr(0, target.find(kPersistSeparator));
        if (variable.empty()) return Rejection{i, kVariableRequired};
        Define(variable);
        return std::nullopt;
      }
      case ValidationRule::kEvaluateExpression:
        if (Outcome failed = RequireResult(i, 2)) return failed;
        if (!ValidateExpression(Param(i, 1))) {
          return Rejection{i,
                           "Syntax error in expression. Please review the help topic \"Evaluate "
                           "Expression\" for the correct syntax."};
        }
        return std::nullopt;
      case ValidationRule::kGoToLabel: {
        const std::string label = Param(i, 1);
        if (ctx_.ScriptLabels.IndexOf(AsciiUpperCase(label)) < 0) {
          return Rejection{i, "LABEL undefined: " + label};
        }
        return std::nullopt;
      }
      case ValidationRule::kDisplayDialog: {
        if (Param(i, 1).empty()) return Rejection{i, "Dialog name not specified"};
        DefineIfGiven(i, 2);
        const std::string variable = Param(i, 4);
        if (!variable.empty() && !NamesVariable(variable)) {
          return Rejection{i, kVariableNotDefined + variable};
        }
        return std::nullopt;
      }
      case ValidationRule::kSystemRestore:
        if (TextToBool(Param(i, 1))) return RequireResult(i, 3);
        return std::nullopt;
      case ValidationRule::kDeleteFiles:
        if (!TextToBool(Param(i, 3)) && !TextToBool(Param(i, 4))) {
          return Rejection{i, "At least one delete mode must be selected"};
        }
        return std::nullopt;
      case ValidationRule::kInstallFiles:
        if (!Param(i, 3).empty()) return std::nullopt;
        return Rejection{i,
                         "A target folder must be specified for files that are being installed.\r"
                         "The value $TARGETDIR$ represents the destination folder chosen by the "
                         "user."};
    }
    return std::nullopt;
  }

  Outcome CheckCondition(int i) {
    const std::string left = Param(i, 1);
    if (left.empty()) return Rejection{i, kVariableRequired};
    if (Param(i, 2) == "5") return std::nullopt;
    if (!NamesVariable(left)) return Rejection{i, kVariableNotDefined + left};
    const std::string right = Param(i, 3);
    const std::string right_name = StripDollars(right);
    if (!right_name.empty() && !VariableExists(ctx_, right_name)) {
      return Rejection{i, kVariableNotDefined + right};
    }
    return std::nullopt;
  }

  Outcome CheckWebMediaBlock(int i) {
    const std::string file = Param(i, 1);
    if (!file.empty() && Param(i, 2).empty()) {
      return Rejection{i, "Web Media Block must have at least one download URL"};
    }
    const size_t folder_end = file.find_last_of("\\:");
    const std::string_view file_name =
        std::string_view(file).substr(folder_end == std::string::npos ? 0 : folder_end + 1);
    if (file_name.find_first_of("/*?\"<>|\\:") != std::string_view::npos) {
      return Rejection{i, "Web Media Block name must be a legal file name"};
    }
    return std::nullopt;
  }

  // Inside a Wizard Loop, up to its End, only dialogs, comments and ignored statements.
  Outcome WizardLoops() const {
    bool inside = false;
    for (int i = 0; i < Count(); ++i) {
      if (Commented(i)) continue;
      const std::string& name = Name(i);
      if (!inside) {
        inside = name == "Wizard Loop";
      } else if (name == "End") {
        inside = false;
      } else if (name != "Display Dialog" && name != "Comment" && name != "Ignore") {
        return Rejection{i, "Statements other than DISPLAY DIALOG not allowed inside WIZARD LOOP"};
      }
    }
    return std::nullopt;
  }

  RunContext& ctx_;
  const CompiledScript& script_;
  const StatementCatalogue& statements_;
  int ifs_ = 0;
  int ends_ = 0;
  int whiles_ = 0;
  int wends_ = 0;
  int repeats_ = 0;
  int untils_ = 0;
};

}  // namespace

int CompileScript(RunContext& ctx, const StatementCatalogue& statements, std::string& message) {
  const Outcome failed = ScriptCompiler(ctx, statements).Run();
  if (!failed) {
    message = kScriptCompiledMessage;
    return kScriptCompiled;
  }
  message = failed->message;
  return failed->index;
}

}  // namespace qex
