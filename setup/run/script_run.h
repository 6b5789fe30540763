#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "setup/context/run_context.h"
#include "setup/run/script_host.h"
#include "setup/script/statement_catalogue.h"
#include "setup/script/statement_params.h"

namespace qex {

// A loop the run is inside: a While or a Repeat, the statement that opened it, and the taken If
// branches open when it began (a Break or Continue leaves the If blocks of the body).
struct OpenLoop {
  bool repeat = false;
  int start = 0;
  int taken_ifs = 0;
};

// The executor's state during one run of the statement loop, shared with the statements.
struct ScriptRun {
  ScriptRun(RunContext& run_context, ScriptHost& script_host,
            const StatementCatalogue& statement_catalogue)
      : ctx(run_context), host(script_host), statements(statement_catalogue) {}
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  RunContext& ctx;
  ScriptHost& host;
  // The statements the run dispatches to.
  const StatementCatalogue& statements;

  // The statement running (0-based). A statement that moves the run sets it to the statement
  // after which the loop goes on.
  int current = -1;
  // A statement ended the run (Terminate Install, Terminate with Exit Code).
  bool ended = false;

  // If blocks: taken branches still open.
  int taken_ifs = 0;
  // Loops the run is inside, innermost last.
  std::vector<OpenLoop> open_loops;

  // Wizard loop: its statement and its End (the statement count when it has none), the
  // direction of the last dialog's answer, and whether the loop was just left.
  bool in_wizard_loop = false;
  int wizard_start = 0;
  int wizard_end = 0;
  int wizard_direction = 1;
  bool wizard_left = false;

  // Label table: upper-cased label name to the label statement's index (the first of a name).
  std::unordered_map<std::string, int> labels;

  // The run language (empty for none) and the last one loaded.
  std::string language;
  std::string last_loaded_language = "ZILCH";
  // Values the loop compares against before each statement.
  std::string progress_text;
  int32_t progress_position = 0;
  uint32_t last_pump_tick = 0;
  std::string remembered_override_cache;

  int StatementCount() const;
  // The statement's name, or empty text outside the list.
  std::string_view Name(int index) const;
  // Flagged "C" (commented out).
  bool IsCommented(int index) const;
  // Commented out or named "Ignore": never runs, and does not count when blocks are skipped.
  bool IsPassedOver(int index) const;
  // The statement's GUID line, or empty text outside the list.
  std::string_view Id(int index) const;
  // The GUID line of the statement running.
  std::string_view StatementId() const { return Id(current); }
  // Parameter `index` (from 1) of the statement running.
  std::string Param(int index) const;
  // Parameter `index`, in the run language when one is set (LocalizeParam).
  std::string LocalizedParam(int index) const;

 private:
  // Where a statement's parameters start (StatementParams); nothing outside the lists.
  std::optional<ParamPosition> CachedParamPosition(int statement) const;
};

}  // namespace qex
