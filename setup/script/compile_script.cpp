/*
 * Checks a script in several passes and stops at the first rejection, which CompileScript turns
 * into a result code and a message. The passes share the catalogue entries looked up at the start
 * and the block totals that the structure pass gathers. Labels and variables go into the run
 * context as the passes proceed, so a rejected script leaves behind what was stored before the
 * failure. The order of the passes also decides which of several errors is reported: a failed
 * check late in the script comes before a misplaced statement in an earlier wizard loop.
 */
#include "setup/script/compile_script.h"

#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/script/statement_validation.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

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

// `index` is the failing statement's 0-based position, or kBlockCountMismatch when no single
// statement is to blame.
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
    // The empty test must come first, because back() on an empty vector is undefined.
    if (depths_.empty() || depths_.back() != depth) return false;
    depths_.pop_back();
    return true;
  }

 private:
  std::vector<int> depths_;
};

// Serves one compilation: the entries and totals start empty and are not reset, so a second Run on
// the same object would add to the old ones.
class ScriptCompiler {
 public:
  ScriptCompiler(RunContext& ctx, const StatementCatalogue& statements)
      : ctx_(ctx), script_(ctx.Script), statements_(statements) {}

  Outcome Run() {
    // Positions are stored in 16 bits and 65535 marks a missing entry, so a larger catalogue could
    // not be told apart from it. This is a fault of the program and not of the script, hence an
    // exception instead of a rejection.
    if (statements_.Entries().size() >= kNoEntry) throw std::logic_error("catalogue too large");
    entries_.reserve(Count());
    for (int i = 0; i < Count(); ++i) {
      const StatementEntry* entry = statements_.Find(Name(i));
      // The pointer difference gives the entry's position, which requires Find to return a pointer
      // into the array behind Entries().
      entries_.push_back(entry == nullptr
                             ? kNoEntry
                             : static_cast<uint16_t>(entry - statements_.Entries().data()));
    }
    // Comes before the other passes because it empties the labels and variables they fill.
    Predefine();
    if (Outcome failed = Structure()) return failed;
    if (Outcome failed = Counts()) return failed;
    if (Outcome failed = Labels()) return failed;
    // Has to precede the checks, so that a statement can refer to a variable declared further down
    // the script.
    Declarations();
    for (int i = 0; i < Count(); ++i) {
      if (Commented(i)) continue;
      if (Outcome failed = Check(i)) return failed;
    }
    return WizardLoops();
  }

 private:
  int Count() const { return script_.StatementNames.Count(); }
  std::string_view Name(int i) const { return script_.StatementNames.Get(i); }
  bool Commented(int i) const {
    // The flag list may be shorter than the name list; a statement without a flag counts as
    // active.
    return i < script_.StatementFlags.Count() && script_.StatementFlags.Get(i) == "C";
  }
  // The catalogue's entry of the statement, nullptr for a name without a statement.
  const StatementEntry* Entry(int i) const {
    return entries_[i] == kNoEntry ? nullptr : &statements_.Entries()[entries_[i]];
  }
  // The statement's part in the blocks; none for a name without a statement.
  StatementBlock Block(int i) const {
    const StatementEntry* entry = Entry(i);
    return entry == nullptr ? StatementBlock::kNone : entry->facts.block;
  }

  void Predefine() {
    ctx_.ScriptLabels = HashedStringList();
    ClearVariables(ctx_.VariableStore);
    for (const auto& [name, value] : kPredefinedVariables) {
      SetVariable(ctx_, name, value, kCompilationSource);
    }
  }

  // Each opening statement pushes the current depths of the two other block kinds, and its closing
  // statement must find the same depths again. For If, While, End, the If pushes a while depth of
  // 0 and the While raises it to 1, so the End at index 2 is rejected. Blocks left open are not
  // noticed here but by Counts.
  Outcome Structure() {
    int depth = 0;
    int if_depth = 0;
    int while_depth = 0;
    int repeat_depth = 0;
    bool wizard_loop = false;
    DepthStack if_whiles, if_repeats, while_ifs, while_repeats, repeat_ifs, repeat_whiles;
    for (int i = 0; i < Count(); ++i) {
      if (Commented(i)) continue;
      const StatementBlock block = Block(i);
      if (block == StatementBlock::kIf) {
        ++ifs_;
        ++depth;
        wizard_loop = false;
        ++if_depth;
        if_whiles.Push(while_depth);
        if_repeats.Push(repeat_depth);
      } else if (block == StatementBlock::kWizardLoop) {
        // Counted among the conditions because the same kind of end statement closes both.
        ++ifs_;
        ++depth;
        wizard_loop = true;
      } else if (block == StatementBlock::kEnd) {
        ++ends_;
        --depth;
        if (wizard_loop) continue;
        --if_depth;
        // An end without an open condition block fails the same way instead of reading an empty
        // stack.
        if (!if_whiles.PopIfTop(while_depth) || !if_repeats.PopIfTop(repeat_depth)) {
          return Rejection{i, "IF conditional closed outside of LOOP scope"};
        }
      } else if (block == StatementBlock::kLoopJump) {
        // The totals cover only the statements up to this one, so equal pairs mean that no loop is
        // open here.
        if (repeats_ == untils_ && whiles_ == wends_) {
          return Rejection{i, std::string(Name(i)) + " not allowed outside of LOOP scope"};
        }
      } else if (block == StatementBlock::kWhile) {
        ++whiles_;
        ++depth;
        ++while_depth;
        while_ifs.Push(if_depth);
        while_repeats.Push(repeat_depth);
      } else if (block == StatementBlock::kWend) {
        ++wends_;
        --depth;
        --while_depth;
        // A Wend without a While finds an empty stack and is rejected here too. If the first pop
        // succeeds and the second fails, the uneven stacks do no harm, as the pass ends.
        if (!while_ifs.PopIfTop(if_depth) || !while_repeats.PopIfTop(repeat_depth)) {
          return Rejection{i, "WHILE loop closed outside of CONDITIONAL or REPEAT loop scope"};
        }
      } else if (block == StatementBlock::kRepeat) {
        ++repeats_;
        ++depth;
        ++repeat_depth;
        repeat_ifs.Push(if_depth);
        repeat_whiles.Push(while_depth);
      } else if (block == StatementBlock::kUntil) {
        ++untils_;
        --depth;
        --repeat_depth;
        if (!repeat_ifs.PopIfTop(if_depth) || !repeat_whiles.PopIfTop(while_depth)) {
          return Rejection{i, "REPEAT loop closed outside of CONDITIONAL or WHILE loop scope"};
        }
      } else if (block == StatementBlock::kLabel && depth != 0) {
        // `depth` is raised by conditions, wizard loops and both kinds of loop, so being inside
        // one of them is enough to refuse the label.
        return Rejection{i, "LABEL statements cannot be nested inside loops/conditionals"};
      }
    }
    return std::nullopt;
  }

  // Compares the totals after the whole script was walked. A lone If gives 1 opened and 0 closed,
  // hence "Insufficient END statements". With several mismatches, the first in the order END,
  // WEND, UNTIL is reported.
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
      if (Block(i) != StatementBlock::kLabel) continue;
      const std::string label = StatementValidation(ctx_, i).Param(1);
      // Labels are compared and stored in upper case, so "Start" and "START" clash, while the
      // message keeps the spelling of the script.
      const std::string upper = AsciiUpperCase(label);
      if (ctx_.ScriptLabels.IndexOf(upper) >= 0) return Rejection{i, "LABEL re-defined: " + label};
      ctx_.ScriptLabels.Add(upper);
    }
    return std::nullopt;
  }

  // Commented-out statements declare too.
  void Declarations() {
    for (int i = 0; i < Count(); ++i) {
      const StatementEntry* entry = Entry(i);
      // Unknown names and entries without a declaration function add no variables.
      if (entry == nullptr || entry->facts.declaration == nullptr) continue;
      StatementValidation statement(ctx_, i);
      entry->facts.declaration(statement);
    }
  }

  // The statement's own check, from the catalogue; names it does not list are not checked.
  Outcome Check(int i) {
    const StatementEntry* entry = Entry(i);
    if (entry == nullptr || entry->facts.check == nullptr) return std::nullopt;
    StatementValidation statement(ctx_, i);
    // An empty result means the statement passed; otherwise its text becomes the message and the
    // index is added here.
    if (StatementRejection rejected = entry->facts.check(statement)) {
      return Rejection{i, std::move(*rejected)};
    }
    return std::nullopt;
  }

  // Inside a wizard loop, up to its end, only the statements the catalogue allows there.
  Outcome WizardLoops() const {
    // The statement that opens the loop only sets the flag and is not tested itself; testing
    // starts with the next active one.
    bool inside = false;
    for (int i = 0; i < Count(); ++i) {
      if (Commented(i)) continue;
      if (!inside) {
        inside = Block(i) == StatementBlock::kWizardLoop;
      } else if (Block(i) == StatementBlock::kEnd) {
        inside = false;
      } else if (Entry(i) == nullptr || !Entry(i)->Has(kAllowedInWizardLoop)) {
        // A name missing from the catalogue is refused here, although Check lets it pass
        // elsewhere.
        return Rejection{i, "Statements other than DISPLAY DIALOG not allowed inside WIZARD LOOP"};
      }
    }
    return std::nullopt;
  }

  RunContext& ctx_;
  const CompiledScript& script_;
  const StatementCatalogue& statements_;
  // The catalogue's entry of each statement by its place in the catalogue (two bytes a
  // statement of a long script), kNoEntry for a name without a statement.
  static constexpr uint16_t kNoEntry = UINT16_MAX;
  std::vector<uint16_t> entries_;
  // Only Structure changes these totals; Counts relies on it having reached the end of the script.
  int ifs_ = 0;
  int ends_ = 0;
  int whiles_ = 0;
  int wends_ = 0;
  int repeats_ = 0;
  int untils_ = 0;
};

}  // namespace

// The compiler object lives only for this statement, so the references it holds to `ctx` and
// `statements` need to last no longer than the call.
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
