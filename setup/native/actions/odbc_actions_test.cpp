/*
 * Checks the ODBC actions against a fake machine: an action is performed, its effect on data
 * sources, registry and files is compared with what is expected, and then the undo is run. The
 * undo is reached in two ways, by RollbackNative while the run still exists and by Uninstall from
 * the machine. DriverMachine lays out the driver's source files and gives its header list and
 * variables to a run through the prepare callback, so the driver tests start from one common
 * state.
 */
#include "setup/native/actions/odbc_actions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/native/actions/testing/native_action_machine.h"
#include "setup/native/testing/native_test_run.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

TEST(CreateDataSourceTest, CreatesTheDataSourceAndTheUndoRemovesIt) {
  struct Case {
    const char* name;
    const char* system;
    bool rollback;
  };
  for (const Case& c :
       {Case{"user, rollback", "FALSE", true}, Case{"user, uninstall", "0", false},
        Case{"system, rollback", "TRUE", true}, Case{"system, uninstall", "1", false}}) {
    SCOPED_TRACE(c.name);
    NativeActionMachine m;
    platform::FakePlatform& pc = m.fake;
    pc.odbc.drivers = {"Qex Driver"};
    // A user data source under another name has to survive both the action and its undo; comparing
    // the whole map with `before` covers it.
    pc.odbc.data_sources[{false, "Other"}] = {"Qex Driver", "the user's"};
    const auto before = pc.odbc.data_sources;
    NativeTestRun run(pc, m.table);
    SetVariable(run.ctx, "SERVER", "db", "Test");
    SetVariable(run.ctx, "DRIVER", "Qex Driver", "Test");
    EXPECT_TRUE(m.Perform(run, "Create ODBC DSN",
                          {"Sales", "$DRIVER$", c.system, "Server=[SERVER]$NEWLINE$Port=1"}));
    const bool system = TextToBool(c.system);
    ASSERT_TRUE(pc.odbc.data_sources.contains({system, "Sales"}));
    // The length is passed because the text holds NUL bytes: "DSN=Sales" and "Server=db" take 10
    // bytes each with their NUL, "Port=1" takes 7, and the closing NUL makes 28. $NEWLINE$ in the
    // description has become the separator.
    EXPECT_EQ(pc.odbc.data_sources.at({system, "Sales"}).second,
              std::string("DSN=Sales\0Server=db\0Port=1\0\0", 28));
    if (c.rollback) {
      run.engine.RollbackNative();
    } else {
      m.Uninstall();
    }
    EXPECT_EQ(pc.odbc.data_sources, before);
  }
}

// No driver is registered on this machine, so creating the data source fails. The action still
// succeeds and asks nothing, although the run is not silent, and it leaves no undo entry for a
// data source that was not made.
TEST(CreateDataSourceTest, FailureIsNoStopAndRecordsNothing) {
  NativeActionMachine m;
  NativeTestRun run(m.fake, m.table, /*silent=*/false);
  EXPECT_TRUE(m.Perform(run, "Create ODBC DSN", {"Sales", "No Driver", "FALSE", ""}));
  EXPECT_TRUE(m.fake.odbc.data_sources.empty());
  EXPECT_TRUE(run.prompts.asked.empty());
  EXPECT_TRUE(m.entries.empty());
}

constexpr char kDriverKey[] = "SOFTWARE\\ODBC\\ODBCINST.INI\\Qex Driver";
constexpr char kDriverList[] = "SOFTWARE\\ODBC\\ODBCINST.INI\\ODBC Drivers";
constexpr char kDriverFile[] = "C:\\Odbc\\qexodbc.dll";
constexpr char kSetupFile[] = "C:\\Odbc\\qexsetup.dll";
constexpr platform::RootKey kOdbcTestRoot = platform::RootKey::kLocalMachine;

// A machine with another ODBC driver and the setup's data folder holding the header "D": the
// driver library (paired with its setup library's name) and the setup library.
struct DriverMachine : NativeActionMachine {
  DriverMachine() {
    fake.file_system.folders = {"C:", "C:\\Odbc", "C:\\Setup", "C:\\Setup\\data"};
    fake.file_system.files["C:\\Setup\\data\\qexodbc.dll"] = "driver";
    fake.file_system.files["C:\\Setup\\data\\qexsetup.dll"] = "setup";
    // The time 200 is later than the 100 given to the older driver below, so the setup's files
    // count as newer by date.
    for (const auto& [path, bytes] : fake.file_system.files)
      fake.file_system.write_times[path] = 200;
    fake.registry.PutString(kOdbcTestRoot, kDriverList, "Other Driver", "Installed");
    prepare = [](NativeTestRun& run) {
      run.ctx.SetupDataFolder = "C:\\Setup\\data";
      // After the header's name and NEWHEADER come pairs of file and second text: qexodbc.dll is
      // paired with qexsetup.dll, and qexsetup.dll with an empty text.
      run.ctx.Script.NativeHeaders = {
          "D", "NEWHEADER", "qexodbc.dll", "qexsetup.dll", "qexsetup.dll", ""};
      SetVariable(run.ctx, "NATIVE_ERROR", "IGNORE", "Test");
      // Fills [LEVEL] in the attributes of Install, which is why APILevel is expected to be "2".
      SetVariable(run.ctx, "LEVEL", "2", "Test");
    };
  }

  bool Install(NativeTestRun& run) {
    return Perform(run, "Install ODBC Driver",
                   {"Qex Driver", "", "", "C:\\Odbc", "", "APILevel=[LEVEL]$NEWLINE$FileUsage=0"},
                   {"D"});
  }

  // Gives the raw bytes of a value without its type, so callers compare with Sz or Dword; nullopt
  // means that the value does not exist.
  std::optional<std::string> Value(const std::string& key, const std::string& name) {
    const std::optional<platform::RegistryValue> value =
        fake.registry.Get(kOdbcTestRoot, key, name);
    if (!value) return std::nullopt;
    return value->data;
  }
};

std::string Sz(const std::string& text) { return text + '\0'; }
// The four bytes in the machine's own byte order, as the fake registry holds them.
std::string Dword(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST(InstallDriverTest, RegistersTheDriverAndTheUndoTakesOneUseBack) {
  struct Case {
    const char* name;
    // The driver's usage count before (none: it is not installed).
    std::optional<uint32_t> count;
  };
  for (bool rollback : {true, false}) {
    for (const Case& c :
         {Case{"new driver", std::nullopt}, Case{"driver used by another product", 1u}}) {
      SCOPED_TRACE(std::string(c.name) + (rollback ? ", rollback" : ", uninstall"));
      DriverMachine m;
      platform::FakePlatform& pc = m.fake;
      if (c.count) {
        pc.registry.Put(kOdbcTestRoot, kDriverKey, "UsageCount", 4, Dword(*c.count));
        pc.registry.PutString(kOdbcTestRoot, kDriverKey, "Driver", kDriverFile);
        pc.registry.PutString(kOdbcTestRoot, kDriverList, "Qex Driver", "Installed");
        pc.file_system.files[kDriverFile] = "older driver";
        pc.file_system.write_times[kDriverFile] = 100;
      }
      // Taken after the other product's entries are in place, so it describes the machine as the
      // setup finds it.
      const MachineState before = Snapshot(pc);
      {
        NativeTestRun run(pc, m.table);
        EXPECT_TRUE(m.Install(run));
        EXPECT_EQ(pc.file_system.files.at(kDriverFile), "driver");
        EXPECT_EQ(pc.file_system.files.at(kSetupFile), "setup");
        // A new driver goes from no count to 1, one already in use from 1 to 2.
        EXPECT_EQ(m.Value(kDriverKey, "UsageCount"), Dword(c.count.value_or(0) + 1));
        EXPECT_EQ(m.Value(kDriverKey, "APILevel"), Sz("2"));
        EXPECT_EQ(m.Value(kDriverKey, "FileUsage"), Sz("0"));
        EXPECT_EQ(m.Value(kDriverKey, "Driver"), Sz(kDriverFile));
        EXPECT_EQ(m.Value(kDriverKey, "Setup"), Sz(kSetupFile));
        EXPECT_EQ(m.Value(kDriverList, "Qex Driver"), Sz("Installed"));
        if (!c.count) {
          EXPECT_FALSE(m.Value(kDriverKey, "").has_value());
        }
        // The rollback needs the run's engine and so happens inside this block; the uninstall
        // follows after the run has ended.
        if (rollback) run.engine.RollbackNative();
      }
      if (!rollback) m.Uninstall();
      if (!c.count) {
        EXPECT_EQ(Snapshot(pc), before);
        continue;
      }
      // The other product's use stays: its count and its driver file are back; the driver's
      // values the registration wrote are the driver's own (written for good).
      EXPECT_EQ(m.Value(kDriverKey, "UsageCount"), Dword(*c.count));
      EXPECT_EQ(pc.file_system.files.at(kDriverFile), "older driver");
    }
  }
}

// With NEVER the existing file is kept, and a driver whose file was not placed gets no usage
// count. The missing undo entry matters as much: an uninstall would otherwise take back a use that
// was not added.
TEST(InstallDriverTest, DriverKeptByTheOverwriteRuleIsNotRegisteredAgain) {
  DriverMachine m;
  m.fake.file_system.files[kDriverFile] = "the user's driver";
  NativeTestRun run(m.fake, m.table);
  SetVariable(run.ctx, "NATIVE_OVERWRITE", "NEVER", "Test");
  EXPECT_TRUE(m.Install(run));
  EXPECT_EQ(m.fake.file_system.files.at(kDriverFile), "the user's driver");
  EXPECT_FALSE(m.Value(kDriverKey, "UsageCount").has_value());
  for (const NativeLogEntry& entry : m.entries) EXPECT_NE(entry.Element, "Delete ODBC Driver");
}

}  // namespace
}  // namespace qex
