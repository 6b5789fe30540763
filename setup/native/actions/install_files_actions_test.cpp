/*
 * Installs a three-file header on a fake machine with different flags and checks files, shared
 * counts, registrations and the state after undo. The machine fixture holds the source files and
 * turns the named flags into statement parameters; tests seed the fake platform first, install,
 * and then compare either single values or whole snapshots. Several installs on one machine are
 * undone by a single uninstall, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/native/actions/testing/native_action_machine.h"
#include "setup/native/testing/native_test_run.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kData[] = "C:\\Setup\\data";
constexpr char kFolder[] = "C:\\Program Files\\Prod";
constexpr char kA[] = "C:\\Program Files\\Prod\\a.dll";
constexpr char kB[] = "C:\\Program Files\\Prod\\bin\\b.exe";
constexpr char kC[] = "C:\\Program Files\\Prod\\c.txt";
constexpr char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
constexpr platform::RootKey kMachine = platform::RootKey::kLocalMachine;

// The flags of an "Install Files" statement, by name.
struct Flags {
  bool read_only = false;
  bool hidden = false;
  bool stop_on_failure = false;
  bool self_register = false;
  bool shared = false;
  bool permanent = false;
  bool only_when_absent = false;
};

std::string Bool(bool value) { return value ? "TRUE" : "FALSE"; }

// A machine with the setup's data folder holding the header "H" (a.dll, bin\b.exe, c.txt).
struct InstallMachine : NativeActionMachine {
  // Fills the source side only. The target folder is left out, so a test that wants existing files
  // there has to add it first.
  InstallMachine() {
    platform::FakeFileSystem& files = fake.file_system;
    files.folders = {"C:", "C:\\Program Files", "C:\\Setup", kData, "C:\\Setup\\data\\sub"};
    files.files["C:\\Setup\\data\\a.dll"] = "A";
    files.files["C:\\Setup\\data\\sub\\b.exe"] = "B";
    files.files["C:\\Setup\\data\\c.txt"] = "C";
    for (const auto& [path, bytes] : files.files) files.write_times[path] = 200;
    prepare = [](NativeTestRun& run) {
      run.ctx.SetupDataFolder = kData;
      // The list is read in pairs: the header name with its marker, then each file with its target
      // subfolder. So "sub\b.exe" lands in "bin\", and the other two go straight into the target
      // folder.
      run.ctx.Script.NativeHeaders = {"H",          "NEWHEADER", "a.dll", "",
                                      "sub\\b.exe", "bin\\",     "c.txt", ""};
      // Failed steps are passed over without a question, so a test sees the action's own decision
      // and not that of a prompt.
      SetVariable(run.ctx, "NATIVE_ERROR", "IGNORE", "Test");
    };
  }

  // Runs "Install Files" for header "H" at once with `flags`; true when the action ran to its
  // end. With `rollback` the run then rolls back.
  bool Install(const Flags& flags, bool rollback = false) {
    // The position of each flag is what counts here. Parameters 1, 2 and 8 are not among those the
    // description picks out and stay empty; the sixth, the system attribute, is fixed at false.
    return Perform("Install Files",
                   {"", "", kFolder, Bool(flags.read_only), Bool(flags.hidden), "FALSE",
                    Bool(flags.stop_on_failure), "", Bool(flags.self_register), Bool(flags.shared),
                    Bool(flags.permanent), Bool(flags.only_when_absent)},
                   {"H"}, rollback);
  }

  std::optional<uint32_t> SharedCount(const std::string& path) {
    const std::optional<platform::RegistryValue> value =
        fake.registry.Get(kMachine, kSharedDlls, path);
    // A missing value and one that is not four bytes long both give nullopt. Only the low byte of
    // the little-endian number is read, which is enough for counts below 256.
    if (!value || value->data.size() != 4) return std::nullopt;
    return static_cast<uint32_t>(static_cast<unsigned char>(value->data[0]));
  }
};

TEST(InstallFilesActionTest, InstallsAndUndoPutsTheMachineBack) {
  struct Case {
    const char* name;
    Flags flags;
    std::map<std::string, std::string> existing;
    // What the text file must carry after the install. The 0x83 is normal, hidden and read-only
    // combined; without a flag the action sets nothing and the archive attribute from placing
    // remains.
    uint32_t attributes;
  };
  const std::vector<Case> cases = {
      {"plain", {}, {}, platform::kFileAttributeArchive},
      {"read-only and hidden", {.read_only = true, .hidden = true}, {}, 0x83},
      {"replaces a file of the user's", {}, {{kC, "old C"}}, platform::kFileAttributeArchive},
      {"self-registering", {.self_register = true}, {}, platform::kFileAttributeArchive},
      {"shared", {.shared = true}, {}, platform::kFileAttributeArchive},
      {"shared and self-registering",
       {.self_register = true, .shared = true},
       {},
       platform::kFileAttributeArchive},
  };
  for (bool rollback : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rollback ? ", rollback" : ", uninstall"));
      InstallMachine m;
      // Windows has the key of the shared counts.
      m.fake.registry.Put(kMachine, kSharedDlls, "C:\\other.dll", platform::kRegDword,
                          std::string("\x01\0\0\0", 4));
      for (const auto& [path, bytes] : c.existing) {
        m.fake.file_system.folders.insert(kFolder);
        m.fake.file_system.files[path] = bytes;
      }
      // Taken after the seeding, so the user's old file and the other product's count belong to
      // the state that must come back.
      const MachineState before = Snapshot(m.fake);
      {
        EXPECT_TRUE(m.Install(c.flags, rollback));
        // The rollback takes place inside Install, so the machine must already match and there are
        // no installed files left to look at.
        if (rollback) {
          EXPECT_EQ(Snapshot(m.fake), before);
          continue;
        }
      }
      EXPECT_EQ(m.fake.file_system.files.at(kA), "A");
      EXPECT_EQ(m.fake.file_system.files.at(kB), "B");
      EXPECT_EQ(m.fake.file_system.files.at(kC), "C");
      EXPECT_EQ(m.fake.file_system.Attributes(kC), c.attributes);
      m.Uninstall();
      EXPECT_EQ(Snapshot(m.fake), before);
    }
  }
}

TEST(InstallFilesActionTest, SelfRegistersLibrariesWithRegsvr32AndProgramsWithRegserver) {
  InstallMachine m;
  ASSERT_TRUE(m.Install({.self_register = true}));
  const std::vector<platform::FakeProgramLauncher::Launch> launches =
      m.fake.program_launcher.Launches();
  // Two launches for three files: the program is started directly and shows up among the
  // processes. The choice goes by the ".exe" ending alone, so even the text file is handed to
  // regsvr32.
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0].file, "C:\\WINDOWS\\system32\\regsvr32.exe");
  EXPECT_EQ(launches[0].parameters, std::string("\"") + kA + "\" /s");
  EXPECT_EQ(launches[0].folder, std::string(kFolder) + "\\");
  EXPECT_FALSE(launches[0].show);
  EXPECT_TRUE(launches[0].wait);
  EXPECT_EQ(launches[1].parameters, std::string("\"") + kC + "\" /s");
  EXPECT_EQ(m.fake.processes.started,
            std::vector<std::string>{std::string("\"") + kB + "\" /regserver"});

  m.Uninstall();
  const std::vector<platform::FakeProgramLauncher::Launch> after =
      m.fake.program_launcher.Launches();
  ASSERT_EQ(after.size(), 4u);
  // The undo runs backwards through the log, so the text file, registered last, is unregistered
  // before the library.
  EXPECT_EQ(after[2].parameters, std::string("\"") + kC + "\" /u /s");
  EXPECT_EQ(after[3].parameters, std::string("\"") + kA + "\" /u /s");
  EXPECT_EQ(m.fake.processes.started.back(), std::string("\"") + kB + "\" /unregserver");
}

TEST(InstallFilesActionTest, SharedFilesAreCountedAndLeftWhileOthersCount) {
  InstallMachine m;
  m.fake.file_system.folders.insert(kFolder);
  m.fake.file_system.files[kA] = "other product's A";
  // The three files start differently: a.dll exists without a count, b.exe has neither file nor
  // count, and c.txt has a count of 5 but no file. They must therefore reach 2, 1 and 6.
  m.fake.registry.Put(kMachine, kSharedDlls, kC, platform::kRegDword, std::string("\x05\0\0\0", 4));
  ASSERT_TRUE(m.Install({.shared = true}));
  EXPECT_EQ(m.SharedCount(kA), 2u);  // the file was there without a count
  EXPECT_EQ(m.SharedCount(kB), 1u);
  EXPECT_EQ(m.SharedCount(kC), 6u);
  // Installed twice, the same files are kept by the overwrite rule and counted again.
  ASSERT_TRUE(m.Install({.shared = true}));
  EXPECT_EQ(m.SharedCount(kA), 3u);
  EXPECT_EQ(m.SharedCount(kB), 2u);
  EXPECT_EQ(m.SharedCount(kC), 7u);
  // Takes back one count for each of the two installs: 3 becomes 1, 2 becomes 0 and is removed
  // together with its file, and 7 becomes 5.
  m.Uninstall();
  // Both installations are undone: the file no one counts any more is gone; the one that was
  // there before keeps the count of its first owner and its content.
  EXPECT_EQ(m.SharedCount(kA), 1u);
  EXPECT_EQ(m.SharedCount(kB), std::nullopt);
  EXPECT_EQ(m.SharedCount(kC), 5u);
  EXPECT_FALSE(m.fake.file_system.files.contains(kB));
  EXPECT_EQ(m.fake.file_system.files.at(kA), "other product's A");
}

TEST(InstallFilesActionTest, PermanentAndOnlyWhenAbsentFiles) {
  InstallMachine m;
  m.fake.file_system.folders.insert(kFolder);
  m.fake.file_system.files[kC] = "the user's C";
  // All three flags at once: the new files are placed and counted without undo entries, while the
  // existing text file is passed over before the placing and the counting.
  ASSERT_TRUE(m.Install({.shared = true, .permanent = true, .only_when_absent = true}));
  EXPECT_EQ(m.fake.file_system.files.at(kA), "A");
  // The existing file is neither replaced nor counted.
  EXPECT_EQ(m.fake.file_system.files.at(kC), "the user's C");
  EXPECT_EQ(m.SharedCount(kC), std::nullopt);
  EXPECT_EQ(m.SharedCount(kA), 1u);
  m.Uninstall();
  // Permanent: the files and their counts stay; only the folder the run made is left too,
  // as it is not empty.
  EXPECT_EQ(m.fake.file_system.files.at(kA), "A");
  EXPECT_EQ(m.fake.file_system.files.at(kB), "B");
  EXPECT_EQ(m.SharedCount(kA), 1u);
}

TEST(InstallFilesActionTest, AFailedFileStopsTheActionOnlyWithTheStopFlag) {
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stop on failure" : "go on");
    InstallMachine m;
    // The missing source makes the second of three files fail. The first is already in place by
    // then and stays, even when the action stops; the third shows whether the loop went on.
    m.fake.file_system.files.erase("C:\\Setup\\data\\sub\\b.exe");
    EXPECT_EQ(m.Install({.stop_on_failure = stop}), !stop);
    EXPECT_TRUE(m.fake.file_system.files.contains(kA));
    EXPECT_FALSE(m.fake.file_system.files.contains(kB));
    EXPECT_EQ(m.fake.file_system.files.contains(kC), !stop);
  }
}

TEST(InstallFilesActionTest, AFileInUseIsRegisteredAtTheNextLogon) {
  InstallMachine m;
  m.fake.file_system.folders.insert(kFolder);
  m.fake.file_system.files[kA] = "old A";
  m.fake.file_system.locked_paths.insert(kA);
  // With the target locked and this second path failing as well, the replacement is left to the
  // restart, which the reboot flag and the unchanged old content confirm.
  m.fake.file_system.failing_paths.insert(std::string(kA) + ".0");
  ASSERT_TRUE(m.Install({.self_register = true}));
  EXPECT_TRUE(m.reboot_needed);
  EXPECT_EQ(m.fake.file_system.files.at(kA), "old A");
  const std::vector<std::string> run_once = m.fake.registry.Dump();
  bool registered = false;
  for (const std::string& line : run_once) {
    // Both parts must be in the same line, so a RunOnce entry for something else does not count.
    // The command names the final path, not the file that holds the new bytes for now, because the
    // target will have been replaced by the time of the logon.
    registered |= line.find("RunOnce") != std::string::npos &&
                  line.find(std::string("C:\\WINDOWS\\system32\\regsvr32.exe \"") + kA + "\" /s") !=
                      std::string::npos;
  }
  EXPECT_TRUE(registered);
  // Only the two other files were registered at once.
  EXPECT_EQ(m.fake.program_launcher.Launches().size(), 1u);
}

}  // namespace
}  // namespace qex
