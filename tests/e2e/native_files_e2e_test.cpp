/*
 * Runs a packed setup twice against the real machine, first to install and then with REMOVE=TRUE,
 * and checks that the second run undoes the first. The test prepares a file the user already had,
 * describes the installation as script statements, and takes a machine snapshot before the first
 * run. After that run it checks files, shortcut and service one by one; after the removal it
 * compares a new snapshot with the old one. The order matters: whatever exists before the first
 * snapshot must be back at the end.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/e2e/native_setup.h"
#include "tests/e2e/script_results.h"

namespace qex::e2e {
namespace {

constexpr char kTarget[] = "C:\\E2E Native";
constexpr char kKept[] = "C:\\E2E Kept";
constexpr char kService[] = "QexE2EService";
constexpr char kServiceKey[] = "SYSTEM\\CurrentControlSet\\Services\\QexE2EService";

// The header lists of the setup: its files, a file that replaces one the user had, and the
// service program.
constexpr char kHeaderLists[] = R"(|FILES
|NEWHEADER
|readme.txt
|
|tool.dat
|bin
|KEPT
|NEWHEADER
|config.txt
|
|SERVICE
|NEWHEADER
|test_service.exe
|
)";

// A service as the service manager tells this test.
struct ServiceFacts {
  bool exists = false;
  std::string binary_path;
  std::string display_name;
  DWORD start_type = 0;
  // Stays 0 when the status can't be read, which matches no SERVICE_* state, as those start at 1.
  DWORD state = 0;
};

// A service or manager that can't be opened gives the defaults, so `exists` is then false.
ServiceFacts QueryService(const char* name) {
  ServiceFacts facts;
  const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) return facts;
  if (const SC_HANDLE service =
          OpenServiceA(manager, name, SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS)) {
    facts.exists = true;
    DWORD size = 0;
    // Called without a buffer, this fails but stores the needed size, which covers the structure
    // and the strings behind it.
    QueryServiceConfigA(service, nullptr, 0, &size);
    std::string buffer(size, '\0');
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
    if (QueryServiceConfigA(service, config, size, &size)) {
      // The structure's strings point into `buffer`, so they are copied before it goes.
      facts.binary_path = config->lpBinaryPathName;
      facts.display_name = config->lpDisplayName;
      facts.start_type = config->dwStartType;
    }
    SERVICE_STATUS status{};
    if (QueryServiceStatus(service, &status)) facts.state = status.dwCurrentState;
    // Windows keeps a deleted service registered while a handle to it is open, so a leaked one
    // would make the removal look incomplete.
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
  return facts;
}

// Takes away what the test made before the installation (and what a failed removal left), so
// that no other test sees it.
class PriorFiles {
 public:
  PriorFiles() { CreateDirectoryA(kKept, nullptr); }
  PriorFiles(const PriorFiles&) = delete;
  PriorFiles& operator=(const PriorFiles&) = delete;
  // Runs on a failed ASSERT too, since that returns from the test body.
  ~PriorFiles() { RemoveTree(kKept); }
};

// Files (one of them replacing a file the user had), a folder, a shortcut and a service that is
// started: all made by the installation, all taken away by the removal, the user's file back.
TEST(NativeInstallTest, FilesFolderShortcutAndServiceAreUndoneToTheStateBefore) {
  ASSERT_FALSE(QueryService(kService).exists) << "left by an earlier run";
  const PriorFiles prior;
  const std::string kept = std::string(kKept) + "\\config.txt";
  WriteFile(kept, "the user's configuration");

  SetupFolder setup("e2e_native_files");
  AddDataFile(setup, "readme.txt", "readme of the installed product");
  // The length keeps the embedded NUL: 4 + 1 + 4 = 9 bytes, where a plain literal would end after
  // "tool".
  AddDataFile(setup, "tool.dat", std::string("tool\0data", 9));
  AddDataFile(setup, "config.txt", "the product's configuration");
  AddDataFile(setup, "test_service.exe", FileText(TestProgramFolder() + "test_service.exe"));
  const std::string target = kTarget;
  // The order counts: the shortcut points at bin\tool.dat from the first statement, and the
  // service must be installed before it is started.
  std::string statements =
      WithHeader(Statement("Install Files", {"", "", kTarget, "FALSE", "FALSE", "FALSE", "TRUE", "",
                                             "FALSE", "FALSE", "FALSE", "FALSE"}),
                 "FILES") +
      WithHeader(Statement("Install Files", {"", "", kKept, "FALSE", "FALSE", "FALSE", "TRUE", "",
                                             "FALSE", "FALSE", "FALSE", "FALSE"}),
                 "KEPT") +
      Statement("Create Folder", {target + "\\Empty"}) +
      Statement("Create Shortcut", {target + "\\bin\\tool.dat", "E2E Tool", target + "\\Links",
                                    "The installed tool", "/quiet", target, "", "", ""}) +
      WithHeader(
          Statement("Install Service", {"", target + "\\service", "", kService, "E2E Test Service",
                                        "Installed by the end-to-end test", "0", "FALSE", "", "",
                                        "1", "1", "", "", ""}),
          "SERVICE") +
      Statement("Control Service", {kService, "", "0", "TRUE"});
  setup.Pack(NativeSource(statements, kHeaderLists));
  setup.AddResource("good.res");
  const std::vector<RegistryRoot> keys = {{HKEY_LOCAL_MACHINE, kServiceKey}};
  // Taken once the user's config.txt is written and while the service key is still missing.
  const MachineSnapshot before = NativeMachine(keys);

  ASSERT_EQ(setup.Run(), 0u);
  EXPECT_EQ(FileText(target + "\\readme.txt"), "readme of the installed product");
  EXPECT_EQ(FileText(target + "\\bin\\tool.dat"), std::string("tool\0data", 9));
  EXPECT_EQ(FileText(kept), "the product's configuration");
  const DWORD folder = GetFileAttributesA((target + "\\Empty").c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would also pass for a
  // missing folder.
  EXPECT_TRUE(folder != INVALID_FILE_ATTRIBUTES && (folder & FILE_ATTRIBUTE_DIRECTORY));
  const Shortcut shortcut = ReadShortcut(target + "\\Links\\E2E Tool.lnk");
  EXPECT_EQ(shortcut.target, target + "\\bin\\tool.dat");
  EXPECT_EQ(shortcut.arguments, "/quiet");
  EXPECT_EQ(shortcut.description, "The installed tool");
  EXPECT_EQ(shortcut.folder, target + "\\");
  const ServiceFacts service = QueryService(kService);
  EXPECT_TRUE(service.exists);
  EXPECT_EQ(service.binary_path, "\"" + target + "\\service\\test_service.exe\"");
  EXPECT_EQ(service.display_name, "E2E Test Service");
  EXPECT_EQ(service.start_type, static_cast<DWORD>(SERVICE_DEMAND_START));
  // Read right after the run, so the setup must not end before the service is running.
  EXPECT_EQ(service.state, static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kServiceKey, "Description"),
            "Installed by the end-to-end test");

  ASSERT_EQ(setup.Run("REMOVE=TRUE MODIFY=FALSE"), 0u);
  EXPECT_FALSE(QueryService(kService).exists);
  const MachineSnapshot after = NativeMachine(keys);
  EXPECT_TRUE(before == after) << Differences(before, after);
}

}  // namespace
}  // namespace qex::e2e
