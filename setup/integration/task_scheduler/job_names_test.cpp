/*
 * Checks the extension handling and the refusal of unsuitable task names with tables of sample
 * names.
 */
#include "setup/integration/task_scheduler/job_names.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

// An existing extension keeps its case, so "Backup.JOB" is not rewritten. "job" has no dot and
// gets the extension, while ".job" is nothing but the extension and leaves an empty name.
TEST(JobNamesTest, TheJobExtensionIsAddedAndRemovedInAnyCase) {
  const struct {
    const char* name;
    const char* with_extension;
    const char* without_extension;
  } cases[] = {
      {"Backup", "Backup.job", "Backup"},
      {"Backup.job", "Backup.job", "Backup"},
      {"Backup.JOB", "Backup.JOB", "Backup"},
      // An extension that only begins with the letters is another extension.
      {"Backup.jobs", "Backup.jobs.job", "Backup.jobs"},
      {"job", "job.job", "job"},
      {".job", ".job", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AddJobExtension(c.name), c.with_extension);
    EXPECT_EQ(RemoveJobExtension(c.name), c.without_extension);
  }
}

// Only the presence of a fault is compared, not its wording. "a..b" is refused although it names
// no parent folder, because any ".." in the name counts.
TEST(JobNamesTest, ANameThatLeavesTheTasksFolderIsRefused) {
  const struct {
    const char* name;
    bool refused;
  } cases[] = {
      {"Nightly Backup", false},
      {"Kestrova (update).job", false},
      {"", true},
      {"..\\..\\Windows\\evil", true},
      {"sub\\task", true},
      {"sub/task", true},
      {"C:task", true},
      {"a..b", true},
      {"what?", true},
      {"star*", true},
      {"pipe|name", true},
      {"quote\"", true},
      {"less<more>", true},
      {"tab\tname", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TaskNameFault(c.name).has_value(), c.refused);
  }
}

}  // namespace
}  // namespace qex
