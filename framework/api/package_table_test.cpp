/*
 * Exercises the package table against a fake module loader, user interface, clock and locale, with
 * libraries made of lambdas that stand for their exports. The fixture's libraries count a factory
 * on the table in "Initialize" and take it back in "Finalize", so the tests can follow a package
 * from registration through load, locking and unload. Results are read from the table's entries,
 * from the loader's lists of calls, loads and frees, from the listener's record and from the log,
 * whose newest line comes first. Tests that need several setups build a new loader and table for
 * each case.
 */
#include "framework/api/package_table.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/api/log_format.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_locale.h"
#include "platform/fake/fake_module_loader.h"
#include "platform/fake/fake_ui.h"

namespace framework {
namespace {

// The eight trailing bytes of 1 show up in the text form as "0101-010101010101".
constexpr GUID kPackageA = {0x11111111, 0x1111, 0x1111, {1, 1, 1, 1, 1, 1, 1, 1}};
constexpr GUID kPackageB = {0x22222222, 0x2222, 0x2222, {2, 2, 2, 2, 2, 2, 2, 2}};

// The expected lines are built with the same ApiLogLine that the table uses, so a change of layout
// does not show in tests that compare with them; LogLinesInFixedColumns checks the layout against
// literal text.
std::string LoadedLine(std::string_view file_name, const GUID& id) {
  return ApiLogLine("Load library succesfull.", 30, "Name:", 5, file_name, GuidToText(id));
}
std::string LoadFailedLine(std::string_view file_name, const GUID& id) {
  return ApiLogLine("Load library failed.", 30, "Name:", 5, file_name, GuidToText(id));
}
std::string UnloadedLine(std::string_view file_name, const GUID& id) {
  return ApiLogLine("Library unloaded.", 30, "Name:", 5, file_name, GuidToText(id), true);
}

// Keeps the GUIDs as text in the order of the calls, which lets a test compare the whole sequence
// and see readable values on a mismatch.
class RecordingListener : public PackageListener {
 public:
  void PackageUnloaded(const GUID& package_id) override {
    unloaded.push_back(GuidToText(package_id));
  }
  std::vector<std::string> unloaded;
};

class PackageTableTest : public ::testing::Test {
 protected:
  PackageTableTest() {
    table_.SetListener(&listener_);
    // The clock moves on by 7 with each reading, so a load that reads it before and after takes
    // exactly 7.
    clock_.tick_step = 7;
  }

  // A library whose "Initialize" registers one factory under the package being loaded and whose
  // "Finalize" unregisters it, as the product's module libraries do.
  void AddModule(const std::string& file_name) {
    // Indexing the map also creates the library, which makes the file name loadable.
    auto& procedures = loader_.libraries[file_name].procedures;
    procedures["Initialize"] = [this, file_name] {
      initialized_under.push_back(GuidToText(table_.LoadingPackageID()));
      table_.ChangeFactoryCount(table_.LoadingPackageID(), +1);
      // The GUID is remembered because "Finalize" runs outside a load, when LoadingPackageID no
      // longer names this package.
      registered_by[file_name] = table_.LoadingPackageID();
    };
    procedures["Finalize"] = [this, file_name] {
      table_.ChangeFactoryCount(registered_by[file_name], -1);
    };
  }

  PackageTable::Services Services(platform::FakeModuleLoader& loader,
                                  std::deque<std::string>& log) {
    // The locale is left out and stays null, so these tables compare file names with ASCII
    // upper-casing. The sink holds a reference to the log, which must outlive the table.
    return {&loader, &ui_, &clock_, [&log](const std::string& line) { log.push_front(line); }};
  }
  const std::deque<std::string>& LogLines() { return log_; }

  platform::FakeModuleLoader loader_;
  platform::FakeUi ui_;
  platform::FakeClock clock_;
  std::deque<std::string> log_;
  // Declared after the loader, user interface, clock and log because its services point to them:
  // members are constructed in this order and destroyed in reverse.
  PackageTable table_{Services(loader_, log_), false};
  RecordingListener listener_;
  std::vector<std::string> initialized_under;
  std::map<std::string, GUID> registered_by;
};

TEST_F(PackageTableTest, RegisterPackageKeepsTheFirstFileNameCutTo150Characters) {
  table_.RegisterPackage(kPackageA, std::string(200, 'a'));
  // The second call finds the entry with a name already stored, so it neither adds an entry nor
  // replaces the name.
  table_.RegisterPackage(kPackageA, "other.zpk");
  ASSERT_EQ(table_.Packages().size(), 1u);
  EXPECT_EQ(table_.Packages()[0].FileName, std::string(150, 'a'));
  // Registration alone gives the entry no module and no factory.
  EXPECT_FALSE(table_.IsPackageLoaded(kPackageA));
}

TEST_F(PackageTableTest, LoadsThroughInitializeUnderThePackageGuid) {
  AddModule("VqModA.zpk");
  table_.RegisterPackage(kPackageA, "VqModA.zpk");
  EXPECT_TRUE(SameGUID(table_.LoadPackage(kPackageA, "VqModA.zpk", true), kPackageA));

  EXPECT_EQ(loader_.calls, std::vector<std::string>{"VqModA.zpk:Initialize"});
  // Recorded from inside "Initialize", which shows that the package GUID was already current at
  // that moment.
  EXPECT_EQ(initialized_under, std::vector<std::string>{GuidToText(kPackageA)});
  // The pop after the load restored the value from before it, and this load was not nested in
  // another.
  EXPECT_TRUE(SameGUID(table_.LoadingPackageID(), NoGUID));
  const rPackage& package = table_.Packages()[0];
  EXPECT_NE(package.Handle, 0u);
  EXPECT_TRUE(package.OnDemand);
  EXPECT_EQ(package.LoadCount, 1u);
  EXPECT_EQ(package.FactoryCount, 1u);
  EXPECT_EQ(package.LoadTime, 7u);
  EXPECT_EQ(package.TotalLoadTime, 7u);
  EXPECT_TRUE(table_.IsPackageLoaded(kPackageA));
  // Compares as many characters as the expected line has, so text after them in the logged line
  // would not fail the test.
  EXPECT_EQ(LogLines().front().substr(0, LoadedLine("VqModA.zpk", kPackageA).size()),
            LoadedLine("VqModA.zpk", kPackageA));
}

TEST_F(PackageTableTest, LogLinesInFixedColumns) {
  // The event has 24 characters in a column of 30, hence 6 leading blanks; the name has 10 in a
  // column of 50, hence 40.
  EXPECT_EQ(LoadedLine("VqModA.zpk", kPackageA),
            "      Load library succesfull. Name: " + std::string(40, ' ') +
                "VqModA.zpk, Guid: [{11111111-1111-1111-0101-010101010101}]");
  // The GUID with its brackets has 40 characters, more than the column's 36, so aligning it left
  // or right gives the same text.
  EXPECT_EQ(UnloadedLine("x.zpk", kPackageA),
            "             Library unloaded. Name: " + std::string(45, ' ') +
                "x.zpk, Guid: [{11111111-1111-1111-0101-010101010101}]");
  // The last 50 characters of a long name.
  const std::string long_name = std::string(20, 'p') + std::string(50, 'q');
  // Of the 70 characters the 20 leading ones are cut, so the q's fill the column exactly and no p
  // is left.
  EXPECT_NE(LoadFailedLine(long_name, kPackageA).find(" " + std::string(50, 'q') + ","),
            std::string::npos);
  EXPECT_EQ(LoadFailedLine(long_name, kPackageA).find('p'), std::string::npos);
}

// A library loaded under one GUID is there already for a load of the same file name without
// folder, whatever the case of its letters, Polish ones too.
TEST_F(PackageTableTest, ALibraryAlreadyThereIsNotLoadedAgain) {
  struct Case {
    std::string loaded;
    std::string asked;
    bool there_already;
  };
  const Case cases[] = {
      {"C:\\mods\\VqModA.zpk", "vqmoda.ZPK", true},
      {"C:\\mods\\Żółw.zpk", "żÓŁW.zpk", true},
      {"Łódź.zpk", "D:/inne/ŁÓDŹ.ZPK", true},
      {"Żółw.zpk", "Zolw.zpk", false},
      {"Łódź.zpk", "Lodz.zpk", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loaded + " " + c.asked);
    platform::FakeModuleLoader loader;
    std::deque<std::string> log;
    platform::FakeLocale locale;
    PackageTable::Services services = Services(loader, log);
    // Without a locale just ASCII letters are upper-cased, and "Żółw" and "żÓŁW" would count as
    // different libraries.
    services.locale = &locale;
    PackageTable table(services, false);
    loader.libraries[c.loaded].procedures["Initialize"] = [] {};
    // The second name is loadable too, so a NoGUID result means that the table refused the load
    // and not that the file was missing.
    loader.libraries[c.asked].procedures["Initialize"] = [] {};
    EXPECT_TRUE(SameGUID(table.LoadPackage(kPackageA, c.loaded, false), kPackageA));
    // A different GUID is used on purpose: the refusal can then come from the file name alone.
    const GUID second = table.LoadPackage(kPackageB, c.asked, false);
    EXPECT_EQ(SameGUID(second, NoGUID), c.there_already);
    // A refused load must not reach the loader at all, so one load is recorded instead of two.
    EXPECT_EQ(loader.loads.size(), c.there_already ? 1u : 2u);
  }
}

TEST_F(PackageTableTest, APackageServedByFactoriesIsNotLoaded) {
  AddModule("VqModA.zpk");
  table_.RegisterPackage(kPackageA, "VqModA.zpk");
  // A factory counted without a module makes the package available, as when something other than
  // its library serves it.
  table_.ChangeFactoryCount(kPackageA, +1);
  EXPECT_TRUE(table_.IsPackageLoaded(kPackageA));
  EXPECT_TRUE(SameGUID(table_.LoadPackage(kPackageA, "VqModA.zpk", false), NoGUID));
  EXPECT_TRUE(loader_.loads.empty());
}

TEST_F(PackageTableTest, LibrariesWithoutGuidTakeReservedGuidsInOrder) {
  AddModule("one.zpk");
  AddModule("two.zpk");
  AddModule("three.zpk");
  EXPECT_TRUE(SameGUID(table_.LoadPackage(NoGUID, "one.zpk", false), ReservedIds::Id(1)));
  EXPECT_TRUE(SameGUID(table_.LoadPackage(NoGUID, "two.zpk", false), ReservedIds::Id(2)));
  EXPECT_EQ(initialized_under, (std::vector<std::string>{GuidToText(ReservedIds::Id(1)),
                                                         GuidToText(ReservedIds::Id(2))}));

  // Unloading gives the reserved GUID back and erases its entry, so the second library's entry is
  // now the sole one.
  EXPECT_TRUE(table_.UnloadPackage(ReservedIds::Id(1)));
  ASSERT_EQ(table_.Packages().size(), 1u);
  EXPECT_EQ(table_.Packages()[0].FileName, "two.zpk");
  // The GUID given back is handed out again before the unused Id(3).
  EXPECT_TRUE(SameGUID(table_.LoadPackage(NoGUID, "three.zpk", false), ReservedIds::Id(1)));
}

TEST_F(PackageTableTest, FailedLoads) {
  struct Case {
    const char* name;
    std::function<void(platform::FakeModuleLoader&)> prepare;
    // What the loader must have freed: nothing when the file could not be loaded, and the library
    // itself when it was loaded but not initialized.
    std::vector<std::string> frees;
  };
  const Case cases[] = {
      {"missing file", [](auto&) {}, {}},
      {"no Initialize", [](auto& loader) { loader.libraries["bad.zpk"]; }, {"bad.zpk"}},
      {"Initialize raises",
       [](auto& loader) {
         loader.libraries["bad.zpk"].procedures["Initialize"] = [] {
           throw std::runtime_error("broken");
         };
       },
       {"bad.zpk"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FakeModuleLoader loader;
    c.prepare(loader);
    std::deque<std::string> log;
    PackageTable table{Services(loader, log), false};
    EXPECT_TRUE(SameGUID(table.LoadPackage(kPackageA, "bad.zpk", false), NoGUID));
    // The package was not registered beforehand; the failed load added the entry that holds its
    // failure count.
    const rPackage& package = table.Packages().at(0);
    EXPECT_EQ(package.Handle, 0u);
    EXPECT_EQ(package.FailureCount, 1u);
    EXPECT_EQ(package.LoadCount, 0u);
    EXPECT_EQ(loader.frees, c.frees);
    EXPECT_EQ(log.front().substr(0, LoadFailedLine("bad.zpk", kPackageA).size()),
              LoadFailedLine("bad.zpk", kPackageA));
    // A failed load must also restore the loading GUID, or later factories would be filed under
    // the wrong package.
    EXPECT_TRUE(SameGUID(table.LoadingPackageID(), NoGUID));
  }
}

// The reserved GUID taken for a load that fails stays taken by the entry of that failure; a
// later load without GUID, of the same file too, makes a new entry under the next one.
TEST_F(PackageTableTest, AFailedLoadKeepsItsReservedGuidTaken) {
  AddModule("good.zpk");
  EXPECT_TRUE(SameGUID(table_.LoadPackage(NoGUID, "missing.zpk", false), NoGUID));
  // The second try is not taken for a library already there, because the failed entry has neither
  // a module nor factories.
  EXPECT_TRUE(SameGUID(table_.LoadPackage(NoGUID, "missing.zpk", false), NoGUID));
  // The two failures hold Id(1) and Id(2), so the first successful load gets Id(3).
  EXPECT_TRUE(SameGUID(table_.LoadPackage(NoGUID, "good.zpk", false), ReservedIds::Id(3)));
  ASSERT_EQ(table_.Packages().size(), 3u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const rPackage& failed = table_.Packages()[i];
    EXPECT_TRUE(SameGUID(failed.PackageID, ReservedIds::Id(i + 1)));
    EXPECT_EQ(failed.Handle, 0u);
    EXPECT_EQ(failed.FailureCount, 1u);
    EXPECT_EQ(failed.FileName, "missing.zpk");
  }
}

// Factories a library registered before its "Initialize" failed are dropped with it.
TEST_F(PackageTableTest, AFailedInitializeDropsTheFactoriesItRegistered) {
  loader_.libraries["half.zpk"].procedures["Initialize"] = [this] {
    table_.ChangeFactoryCount(table_.LoadingPackageID(), +1);
    throw std::runtime_error("half way");
  };
  table_.RegisterPackage(kPackageA, "half.zpk");
  table_.LoadPackage(kPackageA, "half.zpk", true);
  // The listener was told under the GUID being loaded, which must still be current while the
  // library is freed.
  EXPECT_EQ(listener_.unloaded, std::vector<std::string>{GuidToText(kPackageA)});
  // The count was 1 when the error was raised. The listener here merely records, so the 0 comes
  // from the table's own handling of the failure.
  EXPECT_EQ(table_.Packages()[0].FactoryCount, 0u);
}

TEST_F(PackageTableTest, UnloadCallsFinalizeFreesAndDropsTheFactories) {
  AddModule("VqModA.zpk");
  table_.LoadPackage(kPackageA, "VqModA.zpk", true);
  ASSERT_TRUE(table_.UnloadPackage(kPackageA));

  EXPECT_EQ(loader_.calls,
            (std::vector<std::string>{"VqModA.zpk:Initialize", "VqModA.zpk:Finalize"}));
  EXPECT_EQ(loader_.frees, std::vector<std::string>{"VqModA.zpk"});
  EXPECT_EQ(listener_.unloaded, std::vector<std::string>{GuidToText(kPackageA)});
  // Messages are processed once for each unload that passes the first check.
  EXPECT_EQ(ui_.message_pumps, 1);
  const rPackage& package = table_.Packages()[0];
  EXPECT_EQ(package.Handle, 0u);
  EXPECT_FALSE(package.OnDemand);
  EXPECT_EQ(package.FactoryCount, 0u);
  EXPECT_EQ(package.LoadTime, 0u);
  // LoadTime describes the current load and is cleared, while the load count and the total of 7
  // survive the unload. The entry itself stays because its GUID is not a reserved one.
  EXPECT_EQ(package.LoadCount, 1u);
  EXPECT_EQ(package.TotalLoadTime, 7u);
  EXPECT_FALSE(table_.IsPackageLoaded(kPackageA));
  EXPECT_EQ(LogLines().front().substr(0, UnloadedLine("VqModA.zpk", kPackageA).size()),
            UnloadedLine("VqModA.zpk", kPackageA));
}

// A library without "Finalize", or whose "Finalize" raises, is not unloaded: the error goes to
// the caller and the library stays, with its factories, as it was.
TEST_F(PackageTableTest, ALibraryThatCannotFinishStaysLoadedAndTheCallerGetsTheError) {
  struct Case {
    const char* name;
    std::function<void()> finalize;  // none: no such export
    std::string error;
  };
  const Case cases[] = {
      {"no Finalize", nullptr,
       "Niewłaściwy format pliku ZPK (brak procedury Finalize): VqModA.zpk"},
      {"Finalize raises", [] { throw std::runtime_error("finalize"); }, "finalize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FakeModuleLoader loader;
    std::deque<std::string> log;
    PackageTable table{Services(loader, log), false};
    auto& procedures = loader.libraries["VqModA.zpk"].procedures;
    procedures["Initialize"] = [&table] { table.ChangeFactoryCount(kPackageA, +1); };
    // An empty function stands for a missing export: the name must not be entered at all, since an
    // entry would count as an existing procedure.
    if (c.finalize) procedures["Finalize"] = c.finalize;
    table.LoadPackage(kPackageA, "VqModA.zpk", false);
    // Taken after the load has written its line, to show later that a direct unload leaves the
    // error to the caller and logs nothing.
    const size_t lines = log.size();
    try {
      table.UnloadPackage(kPackageA);
      // Reached when the unload raises nothing, which would otherwise let the test pass without
      // checking the message.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
    EXPECT_TRUE(loader.frees.empty());
    EXPECT_NE(table.Packages()[0].Handle, 0u);
    EXPECT_EQ(table.Packages()[0].FactoryCount, 1u);
    EXPECT_TRUE(table.IsPackageLoaded(kPackageA));
    EXPECT_EQ(log.size(), lines);
  }
}

// The table's own unloads log a library that does not unload and go on with the others.
TEST_F(PackageTableTest, UnloadsOfTheTableLogALibraryThatCannotFinish) {
  AddModule("good.zpk");
  loader_.libraries["plain.zpk"].procedures["Initialize"] = [] {};
  table_.LoadPackage(kPackageA, "good.zpk", true);
  table_.LoadPackage(kPackageB, "plain.zpk", true);
  // One lock taken and given back brings each count from 0 to 1 and to 0 again, which is what
  // marks an unload as pending.
  for (const GUID& package : {kPackageA, kPackageB}) {
    table_.ChangePackageLock(package, +1);
    table_.ChangePackageLock(package, -1);
  }
  table_.UnloadUnusedPackages();
  EXPECT_EQ(loader_.frees, std::vector<std::string>{"good.zpk"});
  // The library without "Finalize" is tried second, so its error is the newest line.
  EXPECT_EQ(LogLines().front(),
            "Niewłaściwy format pliku ZPK (brak procedury Finalize): plain.zpk");
  // The flag is cleared although one library stayed loaded.
  EXPECT_FALSE(table_.UnloadPending());

  // The first library has no module any more and is passed over; the other is tried again and
  // fails again, so the list of frees does not grow.
  table_.UnloadAll();
  EXPECT_EQ(loader_.frees, std::vector<std::string>{"good.zpk"});
  EXPECT_TRUE(table_.IsPackageLoaded(kPackageB));
}

TEST_F(PackageTableTest, UnloadRefusals) {
  table_.RegisterPackage(kPackageB, "never.zpk");
  // The two refusals differ: this package has an entry without a module, the next one has no entry
  // at all. Neither is an error, and neither writes to the log.
  EXPECT_FALSE(table_.UnloadPackage(kPackageB));
  EXPECT_FALSE(table_.UnloadPackage(kPackageA));
  EXPECT_TRUE(LogLines().empty());

  AddModule("VqModA.zpk");
  table_.LoadPackage(kPackageA, "VqModA.zpk", false);
  table_.ChangePackageLock(kPackageA, +1);
  // The package is loaded this time, and the lock alone holds it.
  EXPECT_FALSE(table_.UnloadPackage(kPackageA));
  EXPECT_TRUE(loader_.frees.empty());
}

// A message handler that runs while the unload processes messages may take a reference on an
// object of the library: the library stays.
TEST_F(PackageTableTest, AReferenceTakenWhileMessagesRunKeepsTheLibrary) {
  AddModule("VqModA.zpk");
  table_.LoadPackage(kPackageA, "VqModA.zpk", true);
  // The lock count is 0 at the first check and 1 at the second, after the messages were processed,
  // so the unload stops before "Finalize" is called.
  ui_.on_process_messages = [this] { table_.ChangePackageLock(kPackageA, +1); };
  EXPECT_FALSE(table_.UnloadPackage(kPackageA));
  EXPECT_TRUE(loader_.frees.empty());
  EXPECT_NE(table_.Packages()[0].Handle, 0u);
}

TEST_F(PackageTableTest, OnDemandPackagesGoWhenTheirLastLockGoes) {
  AddModule("ondemand.zpk");
  AddModule("explicit.zpk");
  table_.LoadPackage(kPackageA, "ondemand.zpk", true);
  table_.LoadPackage(kPackageB, "explicit.zpk", false);
  table_.ChangePackageLock(kPackageA, +1);
  table_.ChangePackageLock(kPackageB, +1);
  EXPECT_FALSE(table_.UnloadPending());
  table_.ChangePackageLock(kPackageB, -1);
  // The lock count of this package is back to 0, but it was loaded explicitly, so nothing becomes
  // pending.
  EXPECT_FALSE(table_.UnloadPending());
  table_.ChangePackageLock(kPackageA, -1);
  EXPECT_TRUE(table_.UnloadPending());

  table_.UnloadUnusedPackages();
  EXPECT_FALSE(table_.UnloadPending());
  // The explicitly loaded package has lock count 0 as well and is still passed over, because the
  // sweep takes on-demand packages.
  EXPECT_EQ(loader_.frees, std::vector<std::string>{"ondemand.zpk"});
  EXPECT_TRUE(table_.IsPackageLoaded(kPackageB));
}

TEST_F(PackageTableTest, UnloadAllLeavesLockedLibraries) {
  AddModule("a.zpk");
  AddModule("b.zpk");
  table_.LoadPackage(kPackageA, "a.zpk", false);
  table_.LoadPackage(kPackageB, "b.zpk", false);
  // The lock is on the first package, which the backward loop reaches last; the unlocked one is
  // gone by then.
  table_.ChangePackageLock(kPackageA, +1);
  table_.UnloadAll();
  EXPECT_EQ(loader_.frees, std::vector<std::string>{"b.zpk"});
}

TEST_F(PackageTableTest, EnumPackagesReportsEachEntry) {
  AddModule("a.zpk");
  table_.LoadPackage(kPackageA, "a.zpk", true);
  table_.RegisterPackage(kPackageB, "b.zpk");
  // A factory without a module makes this entry available although its library was not loaded.
  table_.ChangeFactoryCount(kPackageB, +1);
  std::vector<std::string> seen;
  table_.EnumPackages([&](const GUID& id, const std::string& name, bool without_module,
                          bool available, bool on_demand, uint32_t, uint32_t load_count, uint32_t,
                          uint32_t, int32_t) {
    seen.push_back(name + " " + std::to_string(without_module) + std::to_string(available) +
                   std::to_string(on_demand) + std::to_string(load_count));
  });
  // The digits are without_module, available, on_demand and load_count: "0111" is a library loaded
  // once on demand, "1100" a package served by factories alone.
  EXPECT_EQ(seen, (std::vector<std::string>{"a.zpk 0111", "b.zpk 1100"}));
  // An empty callback is accepted and makes the call return at once.
  table_.EnumPackages(nullptr);
}

TEST_F(PackageTableTest, TheDevelopmentEnvironmentLoadsLibrariesWithoutInitialize) {
  loader_.libraries["plain.zpk"];
  // The second argument selects the development environment. With false the same library would
  // fail, as the "no Initialize" case of FailedLoads shows.
  PackageTable table{Services(loader_, log_), true};
  EXPECT_TRUE(SameGUID(table.LoadPackage(kPackageA, "plain.zpk", false), kPackageA));
}

}  // namespace
}  // namespace framework
