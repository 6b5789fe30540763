#pragma once

#include <optional>
#include <string>

#include "setup/run/script_run.h"
#include "setup/script/statement_catalogue.h"

namespace qex {

// The UNINSTALLLINK and ENGINECACHE values that the statement loop sets before every statement.
// Working them out reads the registry, the shell folders and the file system, so they are kept
// and worked out again only when what they depend on may have changed: ALLUSERS, OVERRIDECACHE
// or (cache mode 3) TITLE, or a statement that can change more than the run's variables.
class CacheLinks {
 public:
  // Sets both variables for the next statement, when `store_written` (the store was written
  // since they were last set) or when they must be worked out again. Returns how many it set.
  int Refresh(ScriptRun& run, bool store_written);
  // A statement ran (`statement` nullptr: a plug-in statement or a name without a statement):
  // unless the catalogue declares that it only changes variables, the next refresh works the
  // values out again.
  void StatementRan(const StatementEntry* statement);

 private:
  struct Inputs {
    bool all_users = false;
    std::string override_cache;
    std::string title;
    bool operator==(const Inputs&) const = default;
  };

  std::optional<Inputs> inputs_;
  std::string link_;
  std::string cache_;
};

}  // namespace qex
