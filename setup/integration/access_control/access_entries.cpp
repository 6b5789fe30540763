/*
 * Edits an access list in memory. Both Put functions build allow entries for one account and pass
 * them to ReplaceEntriesOf, which removes the account's earlier explicit entries, so repeated
 * calls replace rights and do not pile up.
 */
#include "setup/integration/access_control/access_entries.h"

#include <algorithm>
#include <vector>

namespace qex {
namespace {

using platform::AccessEntry;

// Drops the account's own entries and puts `entries` after the other explicit ones, before the
// inherited ones, where the system expects explicit entries.
void ReplaceEntriesOf(OptionalAccessList& list, const std::string& sid,
                      const std::vector<AccessEntry>& entries) {
  // An object without a list was open to everybody; from here on only listed accounts get access.
  EnsureAccessList(list);
  std::vector<AccessEntry>& current = list->entries;
  // The type is not compared, so the account's deny entries go too. Inherited entries and those
  // with a non-empty `other` stay.
  std::erase_if(current, [&](const AccessEntry& entry) {
    return entry.other.empty() && entry.sid == sid &&
           (entry.flags & platform::kInheritedEntry) == 0;
  });
  // Searched after the erase, which invalidates iterators. Without inherited entries this is the
  // end, and the insert appends.
  auto first_inherited = std::ranges::find_if(current, [](const AccessEntry& entry) {
    return (entry.flags & platform::kInheritedEntry) != 0;
  });
  current.insert(first_inherited, entries.begin(), entries.end());
}

}  // namespace

void PutFileStyleEntry(OptionalAccessList& list, const std::string& sid, bool full) {
  ReplaceEntriesOf(
      list, sid,
      {platform::AllowedEntry(sid, full ? kFileAllAccess : kFileReadAndExecute,
                              platform::kObjectInherit | platform::kContainerInherit)});
}

void PutPrinterEntry(OptionalAccessList& list, const std::string& sid, bool full) {
  if (!full) {
    ReplaceEntriesOf(list, sid, {platform::AllowedEntry(sid, kPrinterRead, 0)});
    return;
  }
  ReplaceEntriesOf(list, sid,
                   {platform::AllowedEntry(sid, kPrinterAllAccess, 0),
                    platform::AllowedEntry(sid, kJobAllAccess,
                                           platform::kObjectInherit | platform::kInheritOnly)});
}

void EnsureAccessList(OptionalAccessList& list) {
  if (!list) list.emplace();
}

void RemoveAccessList(OptionalAccessList& list) { list.reset(); }

// Ensuring alone would keep existing entries.
void ResetAccessList(OptionalAccessList& list) {
  RemoveAccessList(list);
  EnsureAccessList(list);
}

}  // namespace qex
