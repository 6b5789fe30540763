/*
 * Checks the access list edits on plain values, without touching a real object. Expected lists are
 * compared whole, so the order of entries counts as much as their content.
 */
#include "setup/integration/access_control/access_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qex {
namespace {

using platform::AccessEntry;
using platform::AccessList;

constexpr uint8_t kBothInherit = platform::kObjectInherit | platform::kContainerInherit;

// AllowedEntry builds an allow entry; overwriting its type afterwards lets the same helper make
// deny entries.
AccessEntry Entry(const std::string& sid, uint32_t mask, uint8_t flags = 0,
                  uint8_t type = platform::kAccessAllowedEntry) {
  AccessEntry entry = platform::AllowedEntry(sid, mask, flags);
  entry.type = type;
  return entry;
}

// Another account's entries stay, the account's own explicit entries go, and the new ones come
// after the explicit entries, before the inherited ones.
const AccessList kStartList = {{
    Entry("S-1-5-21-1", 0x1, 0, platform::kAccessDeniedEntry),
    Entry("S-1-1-0", 0x20019),
    Entry("S-1-5-32-544", 0x1F01FF, kBothInherit),
    Entry("S-1-1-0", 0x1200A9, kBothInherit | platform::kInheritedEntry),
}};

// The start list holds S-1-1-0 twice, explicit at index 1 and inherited at index 3. Only index 1
// may go, and the new entries must land between indexes 2 and 3.
TEST(AccessEntriesTest, EntriesReplaceTheAccountsOwnEntries) {
  const struct {
    const char* label;
    bool printer;
    bool full;
    std::vector<AccessEntry> put;
  } cases[] = {
      {"file read", false, false, {Entry("S-1-1-0", kFileReadAndExecute, kBothInherit)}},
      {"file full", false, true, {Entry("S-1-1-0", kFileAllAccess, kBothInherit)}},
      {"printer print", true, false, {Entry("S-1-1-0", kPrinterRead)}},
      {"printer full",
       true,
       true,
       {Entry("S-1-1-0", kPrinterAllAccess),
        Entry("S-1-1-0", kJobAllAccess, platform::kObjectInherit | platform::kInheritOnly)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new copy for each case, so no case sees the entries of the one before.
    OptionalAccessList list = kStartList;
    if (c.printer) {
      PutPrinterEntry(list, "S-1-1-0", c.full);
    } else {
      PutFileStyleEntry(list, "S-1-1-0", c.full);
    }
    std::vector<AccessEntry> expected = {kStartList.entries[0], kStartList.entries[2]};
    expected.insert(expected.end(), c.put.begin(), c.put.end());
    expected.push_back(kStartList.entries[3]);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->entries, expected);
  }
}

// Starts without a list, so the first call has to create one. The account is matched whatever its
// rights: the printer call removes the file-style entry, and the last call replaces both entries
// of full printer rights by a single one.
TEST(AccessEntriesTest, FullRightsReplaceReadRights) {
  OptionalAccessList list;
  PutFileStyleEntry(list, "S-1-5-11", false);
  PutFileStyleEntry(list, "S-1-5-11", true);
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(list->entries,
            std::vector<AccessEntry>{Entry("S-1-5-11", kFileAllAccess, kBothInherit)});
  PutPrinterEntry(list, "S-1-5-11", true);
  PutPrinterEntry(list, "S-1-5-11", false);
  EXPECT_EQ(list->entries, std::vector<AccessEntry>{Entry("S-1-5-11", kPrinterRead)});
}

TEST(AccessEntriesTest, EnsureRemoveAndReset) {
  OptionalAccessList list;
  EnsureAccessList(list);
  // An optional equals a plain value only when it holds one, so this tells an empty list from no
  // list.
  EXPECT_EQ(list, AccessList{});
  list = kStartList;
  // A list that exists keeps its entries; the reset below is what empties it.
  EnsureAccessList(list);
  EXPECT_EQ(list, kStartList);
  ResetAccessList(list);
  EXPECT_EQ(list, AccessList{});
  RemoveAccessList(list);
  EXPECT_EQ(list, std::nullopt);
}

}  // namespace
}  // namespace qex
