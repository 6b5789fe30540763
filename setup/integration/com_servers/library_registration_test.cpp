/*
 * Checks which way RegisterLibrary sends a file and what it answers, with a fake platform in place
 * of Windows. The fakes record type library calls, server calls, started processes and launches,
 * so a test sees both the path taken and the paths left alone. Most tests walk a table of cases
 * over one shared fixture; records therefore have to be cleared, or counted from a starting value,
 * for each row. Bitness is set up by placing small made-up executable headers in the fake file
 * system.
 */
#include "setup/integration/com_servers/library_registration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

class LibraryRegistrationTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  // Built from the seams of `fake`, so it has to be declared after it: members are initialized in
  // the order of their declaration.
  RunContext ctx{fake.Seams()};
};

TEST_F(LibraryRegistrationTest, KindByExtensionWithoutCase) {
  // server.ocx is left out on purpose: its row expects one server call and the answer false, which
  // shows that an unlisted extension still reaches the in-process call and that the call's failure
  // is passed on.
  fake.com_servers.registrable = {"C:\\lib\\types.TLB", "C:\\lib\\server.dll",
                                  "C:\\lib\\types.tlb"};
  struct Case {
    const char* file;
    bool register_it;
    bool result;
    // The three counts name the path: exactly one of them is 1 in each row, so a file that took
    // two paths would fail as well.
    size_t type_library_calls;
    size_t server_calls;
    size_t started;
  };
  const Case cases[] = {
      {"C:\\lib\\types.TLB", true, true, 1, 0, 0},  {"C:\\lib\\types.tlb", false, true, 1, 0, 0},
      {"C:\\lib\\server.dll", true, true, 0, 1, 0}, {"C:\\lib\\server.ocx", false, false, 0, 1, 0},
      {"C:\\lib\\server.Exe", true, true, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The fixture lives through the whole table; without clearing, the second row would count the
    // first row's type library call too and see 2 instead of 1.
    fake.com_servers.type_library_calls.clear();
    fake.com_servers.server_calls.clear();
    fake.processes.started.clear();
    EXPECT_EQ(RegisterLibrary(ctx.seams, ctx.Log, c.file, c.register_it), c.result);
    EXPECT_EQ(fake.com_servers.type_library_calls.size(), c.type_library_calls);
    EXPECT_EQ(fake.com_servers.server_calls.size(), c.server_calls);
    EXPECT_EQ(fake.processes.started.size(), c.started);
  }
}

TEST_F(LibraryRegistrationTest, TypeLibraryCannotBeUnregisteredWithoutTheSystemCall) {
  fake.com_servers.registrable = {"C:\\x.TLB"};
  // The flag affects removal only: the same file that cannot be unregistered is still registered
  // by the last line.
  fake.com_servers.unregister_type_library_present = false;
  EXPECT_FALSE(RegisterLibrary(ctx.seams, ctx.Log, "C:\\x.TLB", false));
  EXPECT_TRUE(RegisterLibrary(ctx.seams, ctx.Log, "C:\\x.TLB", true));
}

// Unquoted, "C:\sys srv\x.exe /regserver" would start C:\sys.exe.
TEST_F(LibraryRegistrationTest, ServerPathIsQuoted) {
  EXPECT_TRUE(RegisterExeServer(fake.processes, "C:\\sys srv\\x.exe", true));
  EXPECT_TRUE(RegisterExeServer(fake.processes, "C:\\sys srv\\x.exe", false));
  EXPECT_EQ(fake.processes.started,
            (std::vector<std::string>{"\"C:\\sys srv\\x.exe\" /regserver",
                                      "\"C:\\sys srv\\x.exe\" /unregserver"}));
}

TEST_F(LibraryRegistrationTest, ServerThatDoesNotStartRaisesAndRegistersNothing) {
  fake.processes.start_succeeds = false;
  // The direct call lets the exception out; the same failed start through RegisterLibrary is
  // caught there and becomes false.
  EXPECT_THROW(RegisterExeServer(fake.processes, "C:\\x.exe", true), Exception);
  EXPECT_FALSE(RegisterLibrary(ctx.seams, ctx.Log, "C:\\x.exe", true));
}

// Records the current folder that each start finds.
class FolderRecordingProcesses : public platform::FakeProcesses {
 public:
  explicit FolderRecordingProcesses(platform::ProgramLauncher& launcher) : launcher_(launcher) {}
  bool StartDetached(const std::string& command_line) override {
    // Noted before the start is forwarded, so a start that is set to fail leaves its folder as
    // well; the D: row below depends on that.
    folders_at_start.push_back(launcher_.CurrentFolder());
    return FakeProcesses::StartDetached(command_line);
  }

  std::vector<std::string> folders_at_start;

 private:
  // Not owned; the launcher has to outlive this object. It must also be the launcher that
  // RegisterLibrary changes the folder on, or the recorded folders would tell nothing.
  platform::ProgramLauncher& launcher_;
};

// A server that finds its files beside itself starts in its own folder; the setup's folder
// comes back afterwards, also when the server does not start.
TEST_F(LibraryRegistrationTest, ServerStartsInItsOwnFolder) {
  struct Case {
    const char* file;
    bool starts;
    const char* folder;
  };
  const Case cases[] = {
      {"C:\\sys srv\\x.exe", true, "C:\\sys srv\\"},
      {"C:\\x.EXE", true, "C:\\"},
      {"D:\\servers\\y.exe", false, "D:\\servers\\"},
  };
  FolderRecordingProcesses processes(fake.program_launcher);
  // From here on the seams point to a local object, which is declared in this test and so outlives
  // each use of `ctx` below.
  ctx.seams.processes = &processes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    processes.folders_at_start.clear();
    processes.start_succeeds = c.starts;
    EXPECT_EQ(RegisterLibrary(ctx.seams, ctx.Log, c.file, true), c.starts);
    // Comparing with a list of one also proves that the server was started once, not merely in the
    // right folder.
    EXPECT_EQ(processes.folders_at_start, std::vector<std::string>{c.folder});
    // Checked in each row, so the failed start of the last row proves that the folder is restored
    // when an exception leaves the scope.
    EXPECT_EQ(fake.program_launcher.CurrentFolder(), "C:\\start");
  }
}

// The smallest header Is64BitExecutable reads: "MZ", the PE offset 64, "PE" and the machine.
std::string ExecutableOfMachine(uint16_t machine) {
  std::string bytes(64 + 248, '\0');
  bytes.replace(0, 2, "MZ");
  // The offset is a little-endian number of several bytes; 64 fits in the lowest one and the zero
  // fill supplies the rest.
  bytes[60] = 64;
  bytes.replace(64, 2, "PE");
  // The machine follows the four signature bytes at 64 to 67, low byte first: 0x8664 is stored as
  // 0x64 at 68 and 0x86 at 69.
  bytes[68] = static_cast<char>(machine & 0xFF);
  bytes[69] = static_cast<char>(machine >> 8);
  return bytes;
}

// A library of the other bitness cannot be loaded into this process; the system's regsvr32 of its
// bitness registers it, so its keys land in the registry view that matches it.
TEST_F(LibraryRegistrationTest, LibraryOfTheOtherBitnessGoesToTheMatchingRegsvr32) {
  fake.file_system.files["C:\\lib\\x86.dll"] = ExecutableOfMachine(0x014C);
  fake.file_system.files["C:\\lib\\x64.dll"] = ExecutableOfMachine(0x8664);
  fake.com_servers.registrable = {"C:\\lib\\x86.dll", "C:\\lib\\x64.dll"};
  struct Case {
    const char* name;
    uint16_t process_machine;
    bool wow64;
    const char* library;
    bool register_it;
    const char* server;  // empty: registered in this process
    const char* parameters;
  };
  // regsvr32 is expected only where the bitnesses differ on a 64-bit Windows. The second row
  // differs too but runs on 32-bit Windows, so it stays in this process; the last row has no WOW64
  // flag, since a 64-bit process alone proves a 64-bit Windows.
  const Case cases[] = {
      {"32-bit process on 32-bit Windows, 32-bit library", 0x014C, false, "C:\\lib\\x86.dll", true,
       "", ""},
      {"32-bit process on 32-bit Windows, 64-bit library", 0x014C, false, "C:\\lib\\x64.dll", true,
       "", ""},
      {"32-bit process on 64-bit Windows, 32-bit library", 0x014C, true, "C:\\lib\\x86.dll", true,
       "", ""},
      {"32-bit process on 64-bit Windows, 64-bit library", 0x014C, true, "C:\\lib\\x64.dll", true,
       "C:\\WINDOWS\\system32\\regsvr32.exe", "\"C:\\lib\\x64.dll\" /s"},
      {"32-bit process on 64-bit Windows, 64-bit library removed", 0x014C, true, "C:\\lib\\x64.dll",
       false, "C:\\WINDOWS\\system32\\regsvr32.exe", "\"C:\\lib\\x64.dll\" /u /s"},
      {"64-bit process, 64-bit library", 0x8664, false, "C:\\lib\\x64.dll", true, "", ""},
      {"64-bit process, 32-bit library", 0x8664, false, "C:\\lib\\x86.dll", true,
       "C:\\WINDOWS\\SysWOW64\\regsvr32.exe", "\"C:\\lib\\x86.dll\" /s"},
  };
  // The null module is the one RegisterLibrary asks for to find the running program's own file.
  fake.processes.module_paths[nullptr] = "C:\\setup\\setup.exe";
  fake.system_info.system_wow64_folder = "C:\\WINDOWS\\SysWOW64";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewriting the program's file changes the bitness of the process from row to row, because
    // RegisterLibrary reads it from that file on each call.
    fake.file_system.files["C:\\setup\\setup.exe"] = ExecutableOfMachine(c.process_machine);
    fake.system_info.wow64 = c.wow64;
    // Launches add up over the rows, so each row is measured against the count before it; the
    // server calls are simply cleared.
    const size_t launches_before = fake.program_launcher.Launches().size();
    fake.com_servers.server_calls.clear();
    EXPECT_TRUE(RegisterLibrary(ctx.seams, ctx.Log, c.library, c.register_it));
    const auto launches = fake.program_launcher.Launches();
    if (std::string(c.server).empty()) {
      EXPECT_EQ(launches.size(), launches_before);
      EXPECT_EQ(fake.com_servers.server_calls.size(), 1u);
    } else {
      // An assertion that stops the test, because back() on an empty list below would be
      // undefined.
      ASSERT_EQ(launches.size(), launches_before + 1);
      EXPECT_EQ(launches.back().file, c.server);
      EXPECT_EQ(launches.back().parameters, c.parameters);
      EXPECT_EQ(launches.back().folder, "C:\\lib\\");
      EXPECT_TRUE(launches.back().wait);
      EXPECT_FALSE(launches.back().show);
      // The library must not be registered a second time in this process after regsvr32 has done
      // it.
      EXPECT_TRUE(fake.com_servers.server_calls.empty());
    }
  }
}

TEST_F(LibraryRegistrationTest, Regsvr32ThatFailsAnswersFalse) {
  fake.file_system.files["C:\\lib\\x64.dll"] = ExecutableOfMachine(0x8664);
  fake.system_info.wow64 = true;
  // One code stands for a regsvr32 that ran and failed, the other for one that could not be
  // started. Only 0 counts as success, so both have to give false.
  for (const int32_t result : {3, platform::kLaunchFailed}) {
    SCOPED_TRACE(result);
    fake.program_launcher.exit_code = result;
    EXPECT_FALSE(RegisterLibrary(ctx.seams, ctx.Log, "C:\\lib\\x64.dll", true));
  }
}

}  // namespace
}  // namespace qex
