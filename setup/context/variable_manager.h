#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "setup/text/string_hash_table.h"

namespace qex {

// The store of the script's variables: case-insensitive names to text values, guarded by one
// recursive lock. An undefined variable and one holding empty text are different states.
class TVariableManager {
 public:
  // Expansion does not insert a variable's value inside its own value (directly or through
  // others): that reference stays as written. Nor does it go deeper than this many references.
  static constexpr size_t kMaxExpansionDepth = 32;
  // Values that keep multiplying through other variables stop being inserted after this many
  // insertions, or once the result would grow larger than this.
  static constexpr size_t kMaxSubstitutions = 100000;
  static constexpr size_t kMaxExpandedSize = 64u << 20;

  TVariableManager(bool case_sensitive, bool lock_reads);

  // Take the lock when writing, or always when reads are locked too.
  void Lock(bool for_write);
  void Unlock(bool for_write);

  void AddValue(std::string_view name, std::string_view value);
  void SetValue(std::string_view name, std::string_view value);
  // One step under the lock: adds an undefined variable; replaces a defined one's value only
  // when `replace` is set.
  void Write(std::string_view name, std::string_view value, bool replace);
  // Defines `name` now with a value worked out by `compute` when something first reads it (a
  // look-up, an expansion, the listing or direct table access), for values that cost a system
  // call the run may never need. The result is kept: every read sees the same value. Writing the
  // variable before that drops the computation.
  void SetDeferredValue(std::string_view name, std::function<std::string()> compute);
  void Clear();
  bool Exists(std::string_view name);
  std::string GetValue(std::string_view name);
  // Replaces `list` by name line, value line, ... in enumeration order. Takes no lock for the
  // listing: it runs on the main thread while no worker runs.
  void GetAll(std::vector<std::string>& list);

  // `$NAME$` expansion: each defined reference becomes its value, and the scan goes on inside the
  // inserted value; undefined references stay as written.
  std::string Expand(std::string_view text);
  // As Expand, but each top-level value (its own references expanded) is put in double quotes
  // with inner quotes doubled, so that it stays one operand of an expression.
  std::string ExpandQuoted(std::string_view text);

  // The value of a variable with its references expanded; empty when undefined.
  std::string ExpandValueOf(std::string_view name);

  // Direct access for code that brackets it with Lock/Unlock; counts as a change of every
  // watched variable.
  TStringHashTable& Table() {
    ResolveDeferred({});
    CountChange({});
    return table_;
  }

  // Writes of these variables are counted (WatchedChanges): the statement loop watches those it
  // refreshes before every statement. Replaces the variables watched before.
  void Watch(std::span<const std::string_view> names);
  // How many times a watched variable was written so far (each write, whether it changed the
  // value or not), counting a clear and direct access to the table as writes of all of them. A
  // reader that finds the same count again knows that they still hold what it read.
  uint64_t WatchedChanges() const { return watched_changes_.load(std::memory_order_acquire); }

 private:
  struct DeferredValue {
    std::string name;
    std::function<std::string()> compute;
  };

  bool LookUp(std::string_view name, std::string& value);
  // Stores the computed value of `name` when it is still deferred; of every deferred variable
  // when `name` is empty.
  void ResolveDeferred(std::string_view name);
  // The same; the caller holds the lock.
  void ResolveDeferredLocked(std::string_view name);
  // Forgets the computation of `name`, which is being written; the caller holds the lock.
  void DropDeferred(std::string_view name);
  // A write of `name`, or of every variable when `name` is empty; the caller holds the lock.
  void CountChange(std::string_view name);
  // `origin` names the variable whose value `text` is (empty for a text of the caller's).
  std::string ExpandFrom(std::string_view text, std::string_view origin, bool quoted);

  std::recursive_mutex lock_;
  bool lock_reads_;
  TStringHashTable table_;
  // The variables whose values are still to be worked out; each also sits in the table (empty),
  // so that it exists and keeps its place in the enumeration order.
  std::vector<DeferredValue> deferred_;
  std::atomic<bool> has_deferred_{false};
  struct WatchedName {
    uint32_t hash;
    std::string name;
  };
  std::vector<WatchedName> watched_;
  std::atomic<uint64_t> watched_changes_{0};
};

}  // namespace qex
