/*
 * Checks the scheduler wrapper against a fake Task Scheduler held in memory, so what the wrapper
 * lists and what the fake has stored can be compared separately. The fixture stores three jobs but
 * leaves the scheduler inactive, and its tests call SetActive(true) before they list, find, add or
 * delete. Finding a task puts it in the list without loading it, activating loads it for changes,
 * and Save writes it back to the fake. The flag conversions are tested on their own, without a
 * scheduler.
 */
#include "setup/integration/task_scheduler/task_scheduler.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using Job = platform::FakeTaskScheduler::Job;

class TaskSchedulerTest : public ::testing::Test {
 protected:
  TaskSchedulerTest() {
    // The names are stored out of order and in mixed case on purpose. A plain byte comparison
    // would give Charlie, Delta, alpha, while the tests expect alpha, Charlie, Delta, so they fail
    // if sorting heeds letter case.
    for (const char* name : {"Delta.job", "alpha.job", "Charlie.job"}) {
      system.Put({.name = name, .application = std::string("C:\\") + name});
    }
  }

  // Reads the wrapper's own list, not the jobs on the fake disk. The two differ until a refresh or
  // a find brings a job in, or a save writes one out.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const auto& item : scheduler.Tasks()) names.push_back(item->FileName());
    return names;
  }

  // Declaration order matters: the reference and the scheduler are both built from the fake, so it
  // has to be constructed first and destroyed last.
  platform::FakePlatform fake;
  platform::FakeTaskScheduler& system = fake.task_scheduler;
  TTaskScheduler scheduler{system, fake.locale, fake.system_info};
};

TEST_F(TaskSchedulerTest, ActivatingNeedsARunningScheduler) {
  system.running = false;
  try {
    scheduler.SetActive(true);
    FAIL() << "activated without a scheduler";
  } catch (const ESchedulerError& error) {
    EXPECT_STREQ(error.what(), "Task Scheduler service is not running.");
  }
  EXPECT_FALSE(scheduler.Active());
  EXPECT_THROW(scheduler.Refresh(), ESchedulerError);
  EXPECT_EQ(scheduler.GetTargetComputer(), "");
  EXPECT_THROW(scheduler.SetTargetComputer(""), ESchedulerError);

  system.running = true;
  // The service now runs but refuses the connection. This second kind of failure has its own
  // exception type, which carries the system's error code instead of a fixed text.
  system.connect_error = platform::kTaskAccessDenied;
  try {
    scheduler.SetActive(true);
    FAIL() << "activated without a connection";
  } catch (const EOleSysError& error) {
    EXPECT_EQ(error.ErrorCode, platform::kTaskAccessDenied);
  }
}

TEST_F(TaskSchedulerTest, RefreshListsTheTasksSortedAndAsksBeforeAdding) {
  scheduler.SetActive(true);
  scheduler.OnBeforeTaskAdded = [](TTaskScheduler&, TTaskItem& task, bool& can_add) {
    // The handler sees the name without its ".job" extension, whereas Listed returns file names.
    // Comparing with "Charlie.job" here would refuse nothing.
    can_add = task.Name() != "Charlie";
  };
  scheduler.Refresh();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"alpha.job", "Delta.job"}));
  // Tasks listed by a refresh are already activated, unlike those that FindTask inserts.
  EXPECT_TRUE(scheduler.Tasks()[0]->Activated());

  // Deactivating keeps the list.
  scheduler.SetActive(false);
  EXPECT_EQ(Listed().size(), 2u);
  EXPECT_EQ(scheduler.GetTargetComputer(), "");
}

TEST_F(TaskSchedulerTest, FindTaskInsertsWhatItFindsOnDiskInOrder) {
  scheduler.SetActive(true);
  // The steps share one scheduler, so each expected list builds on the rows before it and the rows
  // cannot be reordered. The "charlie" row also shows that an inserted task takes the caller's
  // spelling: the disk has "Charlie.job", the list gets "charlie.job".
  const struct {
    const char* name;
    bool found;
    std::vector<std::string> listed;
  } steps[] = {
      {"Delta", true, {"Delta.job"}},
      {"alpha.job", true, {"alpha.job", "Delta.job"}},
      {"Bravo", false, {"alpha.job", "Delta.job"}},
      {"charlie", true, {"alpha.job", "charlie.job", "Delta.job"}},
      // Another letter case finds the listed task and inserts nothing.
      {"DELTA", true, {"alpha.job", "charlie.job", "Delta.job"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    TTaskItem* task = scheduler.FindTask(step.name);
    EXPECT_EQ(task != nullptr, step.found);
    EXPECT_EQ(Listed(), step.listed);
    if (task != nullptr) {
      EXPECT_FALSE(task->Activated());
    }
  }
  TTaskItem* delta = scheduler.FindTask("Delta");
  try {
    // A task that was only found rejects changes; the same call succeeds below once Activate has
    // run.
    delta->SetParameters("x");
    FAIL() << "changed a task that is not activated";
  } catch (const ETaskError& error) {
    EXPECT_STREQ(error.what(), "Task \"Delta\" is not activated.");
  }
  delta->Activate();
  EXPECT_NO_THROW(delta->SetParameters("x"));
}

TEST_F(TaskSchedulerTest, AutoRefreshRefreshesBeforeFindAndAdd) {
  scheduler.SetActive(true);
  scheduler.AutoRefresh = true;
  // Echo is stored after activation and no test code calls Refresh. Looking for the absent Bravo
  // still lists all four jobs, so the refresh happens even when the search finds nothing.
  system.Put({.name = "Echo.job"});
  EXPECT_EQ(scheduler.FindTask("Bravo.job"), nullptr);
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"alpha.job", "Charlie.job", "Delta.job", "Echo.job"}));
  // With the disk emptied, the next find must also drop the tasks already listed, not just add new
  // ones.
  system.jobs.clear();
  EXPECT_EQ(scheduler.FindTask("Echo"), nullptr);
  EXPECT_TRUE(Listed().empty());
  scheduler.AddTask("Foxtrot");
  // Foxtrot is not saved yet, so a refresh after the insertion would remove it again. Its presence
  // shows that the refresh comes first.
  EXPECT_EQ(Listed(), std::vector<std::string>{"Foxtrot.job"});
}

TEST_F(TaskSchedulerTest, AddTaskOfAnExistingNameFollowsDuplicate) {
  scheduler.SetActive(true);
  // Sets up both kinds of duplicate: alpha is already in the list, while Charlie exists only on
  // disk. Both must be refused under the default setting.
  scheduler.FindTask("alpha");
  for (const char* name : {"ALPHA", "Charlie"}) {
    SCOPED_TRACE(name);
    try {
      scheduler.AddTask(name);
      FAIL() << "added a second task of a name";
    } catch (const ETaskError& error) {
      EXPECT_EQ(error.what(), "Task with the name \"" + std::string(name) + "\" already exists.");
    }
  }
  // A refused add leaves the list as it was; Charlie is not pulled in from disk by the failed
  // attempt.
  EXPECT_EQ(Listed(), std::vector<std::string>{"alpha.job"});

  scheduler.Duplicate = TTaskDuplicate::tdActivateFirst;
  // Comparing addresses proves that the listed object itself is returned, not a second item of the
  // same name.
  EXPECT_EQ(&scheduler.AddTask("ALPHA"), scheduler.Tasks()[0].get());
  TTaskItem& charlie = scheduler.AddTask("Charlie");
  EXPECT_TRUE(charlie.Activated());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"alpha.job", "Charlie.job"}));
  // The task on disk keeps its own flags.
  EXPECT_TRUE(charlie.Flags().empty());
}

TEST_F(TaskSchedulerTest, ANewTaskCarriesExactlyTheTwoBatteryFlags) {
  scheduler.SetActive(true);
  TTaskItem& task = scheduler.AddTask("Bravo");
  EXPECT_EQ(task.Flags(),
            (TaskFlags{TaskFlag::kDontStartIfOnBatteries, TaskFlag::kKillIfGoingOnBatteries}));
  EXPECT_EQ(Listed(), std::vector<std::string>{"Bravo.job"});
  // Nothing reaches the disk before Save.
  EXPECT_EQ(system.Find("Bravo.job"), nullptr);
  task.Save();
  ASSERT_NE(system.Find("Bravo.job"), nullptr);
  // The two battery flags are 0x40 and 0x80, which together make 0xC0. An exact comparison also
  // catches a flag that was added by mistake.
  EXPECT_EQ(system.Find("Bravo.job")->flags, 0xC0u);
}

TEST_F(TaskSchedulerTest, DeleteTaskDropsTheListedTaskAndTheJob) {
  scheduler.SetActive(true);
  scheduler.Refresh();
  // The lower-case name must match "Charlie.job" both in the list and on disk.
  scheduler.DeleteTask("charlie");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"alpha.job", "Delta.job"}));
  EXPECT_EQ(system.Find("Charlie.job"), nullptr);
  try {
    scheduler.DeleteTask("Charlie");
    FAIL() << "deleted a task twice";
  } catch (const EOleSysError& error) {
    EXPECT_EQ(error.ErrorCode, platform::kTaskFileNotFound);
    EXPECT_STREQ(error.what(), "OLE error 80070002");
  }
}

TEST_F(TaskSchedulerTest, ATaskThatCannotBeActivatedSaysSo) {
  scheduler.SetActive(true);
  TTaskItem* task = scheduler.FindTask("Delta");
  // The job becomes unreadable only after it was found, so the failure comes from Activate and not
  // from FindTask. The upper-case entry has to match "Delta.job" regardless of case.
  system.unreadable.insert("DELTA.JOB");
  try {
    task->Activate();
    FAIL() << "activated an unreadable task";
  } catch (const ESchedulerError& error) {
    EXPECT_STREQ(error.what(), "Could not activate \"Delta\" task.");
  }
  scheduler.SetActive(false);
  EXPECT_THROW(task->Activate(), ESchedulerError);
}

TEST_F(TaskSchedulerTest, TheTargetComputerIsOneTheSchedulerReaches) {
  scheduler.SetActive(true);
  EXPECT_EQ(scheduler.GetTargetComputer(), "\\\\FAKEPC");
  // The fake keeps bare computer names, while the scheduler is given and returns them with two
  // leading backslashes.
  system.reachable_computers.insert("SERVER");
  scheduler.SetTargetComputer("\\\\SERVER");
  EXPECT_EQ(scheduler.GetTargetComputer(), "\\\\SERVER");
  scheduler.SetTargetComputer("");
  EXPECT_EQ(scheduler.GetTargetComputer(), "\\\\FAKEPC");
  EXPECT_THROW(scheduler.SetTargetComputer("ELSEWHERE"), EOleSysError);
}

TEST(TaskFlagsTest, EachFlagStandsForItsBit) {
  const struct {
    TaskFlag flag;
    uint32_t bit;
  } cases[] = {
      {TaskFlag::kInteractive, 0x1},
      {TaskFlag::kDeleteWhenDone, 0x2},
      {TaskFlag::kDisabled, 0x4},
      {TaskFlag::kHidden, 0x200},
      {TaskFlag::kRunOnlyIfLoggedOn, 0x2000},
      {TaskFlag::kStartOnlyIfIdle, 0x10},
      {TaskFlag::kSystemRequired, 0x1000},
      {TaskFlag::kKillOnIdleEnd, 0x20},
      {TaskFlag::kRestartOnIdleResume, 0x800},
      {TaskFlag::kDontStartIfOnBatteries, 0x40},
      {TaskFlag::kKillIfGoingOnBatteries, 0x80},
      {TaskFlag::kRunIfConnectedToInternet, 0x400},
  };
  // Collects the bits of the whole table, 0x3EF7 at the end, for the round trip below. Twelve
  // flags coming back from it shows that no two rows share a bit.
  uint32_t all = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bit);
    EXPECT_EQ(TaskFlagBits({c.flag}), c.bit);
    EXPECT_EQ(TaskFlagsOf(c.bit), TaskFlags{c.flag});
    all |= c.bit;
  }
  EXPECT_EQ(TaskFlagsOf(all).size(), 12u);
  EXPECT_EQ(TaskFlagBits(TaskFlagsOf(all)), all);
  // Bits of no flag (TASK_FLAG_RUN_ONLY_IF_DOCKED 0x100, and above) are dropped.
  EXPECT_EQ(TaskFlagsOf(0x100 | 0x4000 | 0x1), TaskFlags{TaskFlag::kInteractive});
}

// Adds a task with two triggers, already activated, to the base fixture. The job is stored before
// FindTask and Activate run because activation is what loads the triggers.
class TaskTriggersTest : public TaskSchedulerTest {
 protected:
  TaskTriggersTest() {
    Job job{.name = "Delta.job"};
    // The start hours 1 and 2 serve as marks that tell the triggers apart by position.
    job.triggers.push_back({.start_hour = 1, .trigger_type = 1});
    job.triggers.push_back({.start_hour = 2, .trigger_type = 2});
    system.Put(job);
    scheduler.SetActive(true);
    task = scheduler.FindTask("Delta");
    task->Activate();
  }

  TTaskItem* task = nullptr;
};

TEST_F(TaskTriggersTest, ActivatingLoadsTheTriggers) {
  ASSERT_EQ(task->Triggers().Count(), 2);
  EXPECT_EQ(task->Triggers().Items(1).Record().start_hour, 2);
  // Valid indexes are 0 and 1, so these are the nearest values outside the range on either side.
  for (const int index : {-1, 2}) {
    try {
      task->Triggers().Items(index);
      FAIL() << "trigger " << index;
    } catch (const ETriggerError& error) {
      EXPECT_EQ(error.what(), "Trigger index out of bounds (" + std::to_string(index) + ")");
    }
  }
}

TEST_F(TaskTriggersTest, DeleteAllDeletesFromTheLastAndAddStartsEmpty) {
  // Forgets the calls made during activation, so that the comparison below sees the deletions
  // alone.
  system.calls.clear();
  task->Triggers().DeleteAll();
  // Going from the last index down keeps the remaining indexes valid. Deleting 0 first would move
  // trigger 1 to index 0, and a following delete of 1 would miss it.
  EXPECT_EQ(system.calls, (std::vector<std::string>{"DeleteTrigger 1", "DeleteTrigger 0"}));
  EXPECT_EQ(task->Triggers().Count(), 0);

  TTrigger& trigger = task->Triggers().Add();
  EXPECT_EQ(trigger.Record(), platform::TaskTriggerRecord{});
  trigger.SetTriggerType(2);
  trigger.SetStartDate(2026, 12, 14);
  trigger.SetStartTime(15, 30);
  trigger.SetTypeData({1, 0x2, 0, 0});
  // Apply hands the edited record to the task, and Save then writes the task to disk, so they are
  // called in this order.
  trigger.Apply();
  task->Save();
  const Job& saved = *system.Find("Delta.job");
  ASSERT_EQ(saved.triggers.size(), 1u);
  // The whole record is compared, so fields that no setter touched must still hold their defaults.
  EXPECT_EQ(saved.triggers[0], (platform::TaskTriggerRecord{.begin_year = 2026,
                                                            .begin_month = 12,
                                                            .begin_day = 14,
                                                            .start_hour = 15,
                                                            .start_minute = 30,
                                                            .trigger_type = 2,
                                                            .type_data = {1, 0x2, 0, 0}}));
}

TEST_F(TaskTriggersTest, AccountInformationOnlyOnTheNtFamily) {
  task->SetAccountInformation("svc", "");
  EXPECT_EQ(system.calls.back(), "SetAccountInformation svc");
  task->Save();
  EXPECT_EQ(system.Find("Delta.job")->password, std::nullopt);

  task->SetAccountInformation("svc", "Secret-1");
  task->Save();
  EXPECT_EQ(system.Find("Delta.job")->password, "Secret-1");

  // Off the NT family the call is silently skipped: it neither throws nor reaches the scheduler,
  // which the cleared call log shows.
  fake.system_info.windows_nt = false;
  system.calls.clear();
  task->SetAccountInformation("other", "x");
  EXPECT_TRUE(system.calls.empty());
}

}  // namespace
}  // namespace qex
