/*
 * Checks the answers to the numbered questions and the edition names on a fake machine. The
 * fixture describes one complete Windows 7 workstation; the first test asks nearly the whole range
 * of questions about it, and the later ones change single properties to reach thresholds, other
 * Windows versions and failures. Most tests are tables of cases whose loop sets the fake and then
 * asks, which works because a question reads the machine anew at each call. Rows with many answers
 * spell them as a string of T and F, in the order of a list of question numbers.
 */
#include "setup/statements/system/system_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/fake/fake_platform.h"
#include "setup/integration/iis/iis_admin.h"
#include "setup/text/exceptions.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::RootKey;

// Windows 7 SP1 on a workstation: 4 GiB, 1920x1080 at 32 bits, IE 9, IIS 7.5, a user in the
// Administrators and Users groups, running elevated.
class SystemSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    info.version = {6, 1, 7601, "Service Pack 1"};
    // The low half, 0x0407, is the language number 1031 that question 33 returns; the whole number
    // is the key to the name below.
    info.translations["C:\\WINDOWS\\system32\\winver.exe"] = 0x04B00407;
    info.language_names[0x04B00407] = "Deutsch (Deutschland)";
    // Packed in halves of 16 bits: 6.1 and 0x1DB1, which is 7601, then 0.
    info.file_versions["C:\\WINDOWS\\system32\\shdocvw.dll"] = {0x00060001, 0x1DB10000};
    fake.registry.PutString(RootKey::kLocalMachine,
                            "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOwner",
                            "Ann Smith");
    fake.registry.PutString(RootKey::kLocalMachine,
                            "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                            "RegisteredOrganization", "Smith Ltd");
    // Exactly the minimum of question 85, which shows that an equal version passes; question 86
    // asks for more and fails.
    fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer",
                            "Version", "9.0.8112.16421");
    SetIis(7, 5);
  }

  void SetIis(uint32_t major, uint32_t minor) {
    fake.registry.Put(RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\INetStp", "MajorVersion",
                      platform::kRegDword, Dword(major));
    fake.registry.Put(RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\INetStp", "MinorVersion",
                      platform::kRegDword, Dword(minor));
  }
  // The bytes of a registry DWORD, lowest first: 7 becomes 07 00 00 00. The braces build the
  // string from a list of characters, so zero bytes are kept and its length is 4.
  static std::string Dword(uint32_t value) {
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  }

  // Must stay the first member: the reference and the context below are initialized from it, and
  // members are built in the order of their declaration.
  platform::FakePlatform fake;
  platform::FakeSystemInfo& info = fake.system_info;
  RunContext ctx{fake.Seams()};
};

TEST_F(SystemSettingsTest, EveryQuestionOnAWindows7Workstation) {
  // The position in the array is the question number, so an entry added or dropped shifts the
  // answers after it. The 1920x1080 screen passes question 10 (1280x1024) and fails 11
  // (1600x1200), because 1080 is less than 1200.
  const char* const kAnswers[90] = {
      // 0: administrator; 1-7: memory; 8-12: screen; 13-16: colours
      "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE",
      "FALSE", "FALSE", "TRUE", "TRUE", "TRUE", "TRUE",
      // 17-18: family; 19-26: version; 27-32: service pack
      "FALSE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE",
      "FALSE", "FALSE", "FALSE", "FALSE", "FALSE",
      // 33-36: language, owner
      "1031", "Deutsch (Deutschland)", "Ann Smith", "Smith Ltd",
      // 37-52: shdocvw.dll 6.1.7601.0
      "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE",
      "TRUE", "TRUE", "TRUE", "TRUE", "TRUE",
      // 53-58: IIS; 59: the IIS 7 libraries (asked below)
      "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", nullptr,
      // 60-64: account, computer, domain, group, dpi
      "Ann", "DESK", "OFFICE", "ADMIN", "96",
      // 65-69: WOW64, tablet, media center, server, Vista
      "FALSE", "FALSE", "FALSE", "FALSE", "TRUE",
      // 70-74: VMware, Virtual PC, IE 7, IIS 7, no virtual machine
      "FALSE", "FALSE", "TRUE", "TRUE", "TRUE",
      // 75-81: architecture, server 2008 SP1, elevated, IE 8, Windows 7, IIS 7.5, server 2008 R2
      "X86", "FALSE", "TRUE", "TRUE", "TRUE", "TRUE", "FALSE",
      // 82-89: width, height, MiB, IE 9 final, IE 9.10, Windows 8, server 2012, IIS 8
      "1920", "1080", "4096", "TRUE", "FALSE", "FALSE", "FALSE", "FALSE"};
  for (int question = 0; question < 90; ++question) {
    // Question 59 has no entry here because it needs an IIS set up for it.
    if (kAnswers[question] == nullptr) continue;
    SCOPED_TRACE(question);
    EXPECT_EQ(SystemSettingAnswer(ctx, question), kAnswers[question]);
  }
}

TEST_F(SystemSettingsTest, QuestionsOutsideTheTableAnswerEmpty) {
  // The values just outside both ends, and one far away, must reach the empty default without
  // indexing a table.
  for (int question : {-1, 90, 1000}) EXPECT_EQ(SystemSettingAnswer(ctx, question), "");
}

TEST_F(SystemSettingsTest, IisAnonymousUserOfTheMachineNamedByIisHost) {
  // Replaces the fixture's 7.5, so that the answer comes from the fake IIS administration objects
  // rather than from the IIS 7 library.
  SetIis(6, 0);
  fake.iis_admin.root->Add("IIsComputer", "web2")
      .Add("IIsWebService", "w3svc")
      .values["AnonymousUserName"] = std::string("IUSR_WEB2");
  SetVariable(ctx, "IISHOST", "localhost", "Test");
  EXPECT_EQ(SystemSettingAnswer(ctx, 59), "IUSR_TEST");
  // Only the variable changes between the two calls, which shows that the host is read again for
  // each question.
  SetVariable(ctx, "IISHOST", "web2", "Test");
  EXPECT_EQ(SystemSettingAnswer(ctx, 59), "IUSR_WEB2");
  // Without IIS: empty.
  fake.iis_admin.installed = false;
  EXPECT_EQ(SystemSettingAnswer(ctx, 59), "");
  // IIS 7 and later: the IIS 7 library's answer.
  SetIis(7, 5);
  // The administration objects are still marked as not installed at this point, so the name below
  // can only come from the library.
  fake.program_resources.data = {{"DLL", "plain"}, {"DLLEX", "ex"}};
  fake.library_exports.exports[{"ahadmin_wrapper.dll", "GetIISAnonUser"}] =
      [](const std::vector<platform::ExportArgument>&) {
        // The library's text carries a terminating zero as its tenth character, which the expected
        // answer no longer has.
        return platform::ExportAnswer{1, {std::string("IUSR_IIS7\0", 10)}, {}};
      };
  EXPECT_EQ(SystemSettingAnswer(ctx, 59), "IUSR_IIS7");
}

TEST_F(SystemSettingsTest, MemoryThresholdsAreTwoMebibytesBelowTheSize) {
  // The second number is the last question that passes. Exactly 30 MiB passes question 1 and one
  // byte less passes none; 126 MiB passes up to question 3, which asks for 128 less 2.
  const std::pair<uint64_t, int> cases[] = {
      {30ull << 20, 1}, {(30ull << 20) - 1, 0}, {126ull << 20, 3}, {2046ull << 20, 7}};
  for (const auto& [bytes, passed] : cases) {
    SCOPED_TRACE(bytes);
    info.memory.total_physical = bytes;
    for (int question = 1; question <= 7; ++question) {
      EXPECT_EQ(SystemSettingAnswer(ctx, question), question <= passed ? "TRUE" : "FALSE");
    }
  }
  // 1023.5 MiB, the smallest size that rounds up to 1024; the next case is one byte smaller.
  info.memory.total_physical = (1023ull << 20) + (1ull << 19);
  EXPECT_EQ(SystemSettingAnswer(ctx, 84), "1024");
  info.memory.total_physical = (1023ull << 20) + (1ull << 19) - 1;
  EXPECT_EQ(SystemSettingAnswer(ctx, 84), "1023");
}

TEST_F(SystemSettingsTest, ScreenSizeInEitherOrientation) {
  struct Case {
    int width;
    int height;
    int question;
    const char* answer;
  };
  // Covers both orientations, with near misses by one pixel. 1920x1200 fails question 12, since
  // neither side order reaches 1440 on the shorter side.
  const Case cases[] = {{600, 800, 8, "TRUE"},    {800, 599, 8, "FALSE"},
                        {768, 1024, 9, "TRUE"},   {1280, 1023, 10, "FALSE"},
                        {1200, 1600, 11, "TRUE"}, {1920, 1440, 12, "TRUE"},
                        {1440, 1920, 12, "TRUE"}, {1920, 1200, 12, "FALSE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.question);
    // Metrics 0 and 1 are the screen's width and height; the assignment drops the other metrics.
    info.system_metrics = {{0, c.width}, {1, c.height}};
    EXPECT_EQ(SystemSettingAnswer(ctx, c.question), c.answer);
  }
}

TEST_F(SystemSettingsTest, VersionQuestionsAcrossWindows) {
  struct Case {
    bool nt;
    platform::OsVersion version;
    int product_type;
    // Questions 17-32, 69, 76, 79, 81, 87, 88 as T/F.
    const char* answers;
  };
  // A row has 16 answers for questions 17 to 32 and then 6 for the rest. In the first row the
  // build number makes 4.10 count as 4.11, so question 21 is T while 22, which needs 4.90, is F.
  // The two 6.0 servers differ only in the service pack, which changes questions 27 and 76.
  const Case cases[] = {
      {false,
       {4, 10, 0x040A08AE, ""},
       1,
       "TFTTTFTFFFFFFFFF"
       "FFFFFF"},
      {false,
       {4, 90, 0, ""},
       1,
       "TFTTTTTFFFFFFFFF"
       "FFFFFF"},
      {true,
       {5, 1, 2600, "Service Pack 3"},
       1,
       "FTTTTTTTTFTTTFFF"
       "FFFFFF"},
      {true,
       {6, 0, 6001, "Service Pack 1"},
       3,
       "FTTTTTTTTTTFFFFF"
       "TTFFFF"},
      {true,
       {6, 0, 6000, ""},
       3,
       "FTTTTTTTTTFFFFFF"
       "TFFFFF"},
      {true,
       {6, 1, 7600, ""},
       3,
       "FTTTTTTTTTFFFFFF"
       "TTTTFF"},
      {true,
       {6, 2, 9200, ""},
       1,
       "FTTTTTTTTTFFFFFF"
       "TFTFTF"},
      {true,
       {6, 2, 9200, ""},
       2,
       "FTTTTTTTTTFFFFFF"
       "TTTTTT"},
  };
  // The order must match the letters in the rows, since both are read with the same index.
  const int questions[] = {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                           28, 29, 30, 31, 32, 69, 76, 79, 81, 87, 88};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version.major << "." << c.version.minor << " "
                                    << c.version.service_pack << " " << c.product_type);
    info.windows_nt = c.nt;
    info.version = c.version;
    info.product_type = c.product_type;
    for (size_t i = 0; i < std::size(questions); ++i) {
      SCOPED_TRACE(questions[i]);
      EXPECT_EQ(SystemSettingAnswer(ctx, questions[i]), c.answers[i] == 'T' ? "TRUE" : "FALSE");
    }
  }
}

TEST_F(SystemSettingsTest, ComponentVersions) {
  struct Case {
    const char* internet_explorer;
    // Major and minor version, or nullopt for a machine without IIS.
    std::optional<std::pair<uint32_t, uint32_t>> iis;
    // The two packed halves of the file version of shdocvw.dll.
    std::pair<uint32_t, uint32_t> shell_view;
    // Questions 72, 78, 85, 86; 53, 54, 73, 80, 89; 37, 38, 39, 45, 52 as T/F.
    const char* answers;
  };
  // The rows sit on or next to the minimums. 0x0A280000 is build 2600.0, exactly the minimum of
  // question 38 and too old for 37. 0x00050032 is 5.50, which passes 39 because 50 is more than 5.
  // 0x00040046 with 0x04830000 is 4.70.1155.0, the lowest version in the table, so only question
  // 52 holds.
  const Case cases[] = {
      {"7.0.5730.11",
       std::pair(6u, 0u),
       {0x00060000, 0x0B000452},
       "TFFF"
       "TTFFF"
       "TTTTT"},
      {"7.0.5730.10",
       std::pair(5u, 1u),
       {0x00060000, 0x0A280000},
       "FFFF"
       "FTFFF"
       "FTTTT"},
      {"9.10.8102.0",
       std::pair(8u, 0u),
       {0x00050032, 0x00000000},
       "TTTT"
       "TTTTT"
       "FFTTT"},
      {"",
       std::nullopt,
       {0x00040046, 0x04830000},
       "FFFF"
       "FFFFF"
       "FFFFT"},
      {"x.y",
       std::nullopt,
       {0, 0},
       "FFFF"
       "FFFFF"
       "FFFFF"},
  };
  const int questions[] = {72, 78, 85, 86, 53, 54, 73, 80, 89, 37, 38, 39, 45, 52};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.internet_explorer);
    fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer",
                            "Version", c.internet_explorer);
    if (c.iis) {
      SetIis(c.iis->first, c.iis->second);
    } else {
      // The values of an earlier row are still in the fake registry, so a missing IIS is imitated
      // by failing the opening of keys. This also covers the Internet Explorer key.
      fake.registry.failures[platform::RegistryOperation::kOpen] = platform::kErrorFileNotFound;
    }
    info.file_versions["C:\\WINDOWS\\system32\\shdocvw.dll"] = {c.shell_view.first,
                                                                c.shell_view.second};
    for (size_t i = 0; i < std::size(questions); ++i) {
      SCOPED_TRACE(questions[i]);
      EXPECT_EQ(SystemSettingAnswer(ctx, questions[i]), c.answers[i] == 'T' ? "TRUE" : "FALSE");
    }
    // Without this the failure would carry over into the next row.
    fake.registry.failures.clear();
  }
}

TEST_F(SystemSettingsTest, MachineAndUserQuestions) {
  struct Case {
    const char* name;
    // Changes the one property the case is about; the rest stays as in the fixture.
    std::function<void(platform::FakePlatform&)> set;
    int question;
    const char* answer;
  };
  // The group cases use the numbers of the built-in Windows groups: 545 is Users, 546 Guests and
  // 547 Power Users. A user in both 545 and 547 must be reported as the stronger one. Both virtual
  // machine cases also ask question 74, which is true only if neither kind is found.
  const Case cases[] = {
      {"users and power users",
       [](auto& f) {
         f.system_info.builtin_groups = {545, 547};
       },
       63, "POWER"},
      {"users only", [](auto& f) { f.system_info.builtin_groups = {545}; }, 63, "USER"},
      {"guest", [](auto& f) { f.system_info.builtin_groups = {546}; }, 63, "GUEST"},
      {"no group", [](auto& f) { f.system_info.builtin_groups = {}; }, 63, "ERROR"},
      {"no group", [](auto& f) { f.system_info.builtin_groups = {}; }, 0, "FALSE"},
      {"Windows 9x", [](auto& f) { f.system_info.windows_nt = false; }, 63, "ADMIN"},
      {"Windows 9x", [](auto& f) { f.system_info.windows_nt = false; }, 62, ""},
      {"not elevated", [](auto& f) { f.system_info.elevated = false; }, 77, "FALSE"},
      {"WOW64", [](auto& f) { f.SetWow64(true); }, 65, "TRUE"},
      {"tablet", [](auto& f) { f.system_info.system_metrics[86] = 1; }, 66, "TRUE"},
      {"media center", [](auto& f) { f.system_info.system_metrics[87] = 1; }, 67, "TRUE"},
      {"server", [](auto& f) { f.system_info.product_type = 3; }, 68, "TRUE"},
      {"VMware", [](auto& f) { f.virtual_machine_probe.vmware = true; }, 70, "TRUE"},
      {"VMware", [](auto& f) { f.virtual_machine_probe.vmware = true; }, 74, "FALSE"},
      {"Virtual PC", [](auto& f) { f.virtual_machine_probe.virtual_pc = true; }, 71, "TRUE"},
      {"Virtual PC", [](auto& f) { f.virtual_machine_probe.virtual_pc = true; }, 74, "FALSE"},
      {"AMD64", [](auto& f) { f.system_info.processor_architecture = 9; }, 75, "AMD64"},
      {"16 colours", [](auto& f) { f.system_info.bits_per_pixel = 4; }, 13, "FALSE"},
      {"high colour", [](auto& f) { f.system_info.bits_per_pixel = 16; }, 15, "FALSE"},
      {"120 dpi", [](auto& f) { f.system_info.screen_dpi = 120; }, 64, "120"},
      {"no language", [](auto& f) { f.system_info.translations.clear(); }, 33, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.question);
    // A new machine for each case keeps one change from reaching the next. Only the system
    // information is copied from the fixture, not its registry, so questions about Internet
    // Explorer or IIS would not find the fixture's values here.
    platform::FakePlatform machine;
    machine.system_info = info;
    // Applied before the context is built and the question is asked.
    c.set(machine);
    RunContext run_context{machine.Seams()};
    EXPECT_EQ(SystemSettingAnswer(run_context, c.question), c.answer);
  }
}

TEST_F(SystemSettingsTest, EditionNames) {
  struct Case {
    bool nt;
    int major;
    int minor;
    const char* service_pack;
    int product_type;
    const char* name;
  };
  // 6.0 appears as a server with and without a service pack, because only the first is "2008". 5.0
  // appears in both families: "2000" with the NT flag, "UNKNOWN" without it. Product types 2 and 3
  // both count as servers.
  const Case cases[] = {
      {true, 4, 0, "", 1, "NT4"},
      {true, 5, 0, "", 1, "2000"},
      {true, 5, 1, "", 1, "XP"},
      {true, 5, 2, "", 3, "2003"},
      {true, 6, 0, "", 1, "VISTA"},
      {true, 6, 0, "", 3, "VISTA"},
      {true, 6, 0, "Service Pack 1", 3, "2008"},
      {true, 6, 1, "", 1, "SEVEN"},
      {true, 6, 1, "", 2, "2008R2"},
      {true, 6, 2, "", 1, "METRO"},
      {true, 6, 2, "", 3, "SERVER8"},
      {true, 6, 3, "", 1, "UNKNOWN"},
      {false, 4, 0, "", 1, "95"},
      {false, 4, 10, "", 1, "98"},
      {false, 4, 90, "", 1, "ME"},
      {false, 5, 0, "", 1, "UNKNOWN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    info.windows_nt = c.nt;
    // The build number stays 0 in these cases, so 4.10 is plain "98".
    info.version = {c.major, c.minor, 0, c.service_pack};
    info.product_type = c.product_type;
    EXPECT_EQ(WindowsEditionName(info), c.name);
  }
  // The same 4.10 with this build number is reported as 4.11 and so gets its own name; it stands
  // outside the table because the rows have no build number.
  info.windows_nt = false;
  info.version = {4, 10, 0x040A08AE, ""};
  EXPECT_EQ(WindowsEditionName(info), "98SE");
}

}  // namespace
}  // namespace qex
