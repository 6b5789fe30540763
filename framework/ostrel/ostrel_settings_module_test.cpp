// ostrel.exe loads the project's modules, which reach the add-on's units through the program:
// the settings module edits the add-on's settings document in the Wine prefix (the saved bytes
// are compared), the information module prints the data folder, its volume, today's date in
// Polish words and the settings record.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "framework/addon/app_settings.h"
#include "framework/addon/polish_words.h"
#include "framework/addon/volume_info.h"
#include "framework/ostrel/testing/run_ostrel.h"
#include "platform/win32/testing/win32_test_support.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_shell_folders.h"
#include "platform/win32/win32_wide_files.h"

namespace framework {
namespace {

using testing::ProgramFolder;
using testing::ReadBytes;
using testing::RunOstrel;
using testing::WithLineFeeds;
using testing::WriteBytes;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>";
// Windows-1250 "C:\Księgowość\Żółw", "Błąd ceny" and "Przełączenie na serwer testowy".
constexpr char kFolder1250[] = "C:\\Ksi\xEAgowo\x9C\xE6\\\xAF\xF3\xB3w";
constexpr char kReason1250[] = "B\xB3\xB9\x64 ceny";
constexpr char kTestServerReason1250[] = "Prze\xB3\xB9\x63zenie na serwer testowy";

std::string Settings(const std::string& folder, const std::string& test_server,
                     const std::string& reason) {
  return std::string(kDeclaration) + "\n<USTAWIENIA><USTAWIENIE Folder=\"" + folder +
         "\" CzySerwerTestowy=\"" + test_server + "\" StandardZnakow=\"1\" PrzyczynaKorekty=\"" +
         reason + "\" WylaczKomunikatUPO=\"False\" PominORD_ZU=\"True\"/></USTAWIENIA>\n";
}

// The prefix's settings document, put back as it was at the end.
class SettingsDocumentTest : public ::testing::Test {
 protected:
  SettingsDocumentTest() {
    platform::Win32ShellFolders shell_folders;
    platform::Win32WideFiles files;
    file_ = platform::ToWide(addon::TAppSettings(shell_folders, files).GetDataFileName(), CP_UTF8);
    original_ = ReadBytes(file_);
  }
  ~SettingsDocumentTest() override {
    if (original_) {
      WriteBytes(file_, *original_);
    } else {
      std::error_code ignored;
      std::filesystem::remove(file_, ignored);
    }
  }

  // The document's bytes, or no document.
  void PutDocument(const std::optional<std::string>& bytes) const {
    if (bytes) {
      WriteBytes(file_, *bytes);
    } else {
      std::filesystem::remove(file_);
    }
  }
  // Nothing on the standard error, or the module's line starting it.
  static void ExpectErrors(const testing::OstrelRun& run, const std::string& error) {
    if (error.empty()) {
      EXPECT_EQ(run.errors, "");
    } else {
      EXPECT_TRUE(run.errors.starts_with(error)) << run.errors;
    }
  }

  std::filesystem::path file_;
  std::optional<std::string> original_;
};

// A settings document that is not there yet is made; one that does not load is a failure that
// the program's exit code and standard error tell, and it is never saved over.
TEST_F(SettingsDocumentTest, TheSettingsModuleEditsTheDocumentThroughTheProgram) {
  const std::wstring module = testing::ModuleArgument(L"VqUstawienia.zpk");
  const std::string broken = std::string(kDeclaration) + "\n<USTAWIENIA><USTAWIENIE Folder=\"";
  // A new record: the other fields empty.
  const std::string made = std::string(kDeclaration) +
                           "\n<USTAWIENIA><USTAWIENIE Folder=\"\" CzySerwerTestowy=\"True\" "
                           "StandardZnakow=\"\" PrzyczynaKorekty=\"" +
                           kTestServerReason1250 +
                           "\" WylaczKomunikatUPO=\"\" PominORD_ZU=\"\"/></USTAWIENIA>\n";
  struct Case {
    const char* name;
    std::optional<std::string> before;
    std::string after;
    DWORD exit_code;
    std::string error;  // the module's line on the standard error
  };
  const Case cases[] = {
      {"Polish letters in Windows-1250 are read, kept and written",
       Settings(kFolder1250, "False", kReason1250),
       Settings(kFolder1250, "True", kTestServerReason1250), 0, ""},
      {"a document that is not there is made", std::nullopt, made, 0, ""},
      {"a document that does not load is never saved over", broken, broken, 3,
       "VqUstawienia: the settings document " + file_.string() + " did not load: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutDocument(c.before);
    const testing::OstrelRun run = RunOstrel(module);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(WithLineFeeds(ReadBytes(file_).value_or("(missing)")), c.after);
    ExpectErrors(run, c.error);
  }
}

// "Dzisiaj: Piątek, 1 marca 2024".
std::string TodayLine() {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  return "Dzisiaj: " + std::string(addon::DayNames[now.wDayOfWeek]) + ", " +
         std::to_string(now.wDay) + " " + std::string(addon::MonthNamesGenitive[now.wMonth - 1]) +
         " " + std::to_string(now.wYear) + "\n";
}

// A settings document that is not there prints "brak"; one that does not load is a failure
// that the exit code and the standard error tell, after the rest of the report.
TEST_F(SettingsDocumentTest, TheInformationModulePrintsWhatTheProgramsUnitsTell) {
  platform::Win32ShellFolders shell_folders;
  platform::Win32WideFiles files;
  const std::string data_folder = addon::TAppSettings(shell_folders, files).GetDataFolder();
  const addon::TVolumeInfo volume = addon::GetVolumeInfo(files, data_folder[0]);
  char volume_line[512];
  std::snprintf(volume_line, sizeof volume_line,
                "Wolumin %c: etykieta \"%s\", numer seryjny %04X-%04X, system plików %s, nazwy do "
                "%u znaków, flagi %08X\n",
                data_folder[0], volume.VolumeName.c_str(), volume.SerialNumber >> 16,
                volume.SerialNumber & 0xFFFF, volume.FileSystemName.c_str(),
                volume.MaxComponentLength, volume.FileSystemFlags);
  const std::string head = "Folder danych: " + data_folder + "\n" + volume_line;
  struct Case {
    const char* name;
    std::optional<std::string> document;
    std::string settings_line;
    DWORD exit_code;
    std::string error;  // the module's line on the standard error
  };
  const Case cases[] = {
      {"a document that loads", Settings(kFolder1250, "False", kReason1250),
       "Ustawienia: Folder=\"C:\\Księgowość\\Żółw\" CzySerwerTestowy=\"False\" "
       "StandardZnakow=\"1\" PrzyczynaKorekty=\"Błąd ceny\" WylaczKomunikatUPO=\"False\" "
       "PominORD_ZU=\"True\"\n",
       0, ""},
      {"a document that is not there", std::nullopt, "Ustawienia: brak\n", 0, ""},
      {"a document that does not load",
       std::string(kDeclaration) + "\n<USTAWIENIA><USTAWIENIE Folder=\"", "", 3,
       "VqInformacje: the settings document " + file_.string() + " did not load: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutDocument(c.document);
    const std::string today_before = TodayLine();
    const testing::OstrelRun run = RunOstrel(testing::ModuleArgument(L"VqInformacje.zpk"));
    const std::string today_after = TodayLine();
    EXPECT_EQ(run.exit_code, c.exit_code);
    const std::string output = WithLineFeeds(run.output);
    // Midnight may pass while it runs.
    EXPECT_TRUE(output == head + today_before + c.settings_line ||
                output == head + today_after + c.settings_line)
        << output;
    ExpectErrors(run, c.error);
  }
}

// A setup that runs the program tells a module's failure from its success by the exit code.
TEST_F(SettingsDocumentTest, TheExitCodeSaysWhetherTheModulesDidTheirWork) {
  WriteBytes(file_, Settings(kFolder1250, "False", kReason1250));
  const std::wstring missing_document =
      L"\"" + (ProgramFolder() / L"missing_clients.xml").wstring() + L"\"";
  struct Case {
    const char* name;
    std::wstring arguments;
    DWORD exit_code;
  };
  const Case cases[] = {
      {"a module that did its work", testing::ModuleArgument(L"VqInformacje.zpk"), 0},
      {"a module library that is not there", L"VqMissing.zpk", 2},
      {"a module library without \"Initialize\"", testing::ModuleArgument(L"VqNoInitialize.zpk"),
       2},
      {"the grid module with a document that is not there",
       testing::ModuleArgument(L"VqSiatka.zpk") + L" " + missing_document, 3},
      {"the grid module without a document", testing::ModuleArgument(L"VqSiatka.zpk"), 3},
      {"a failed module stops the modules after it",
       testing::ModuleArgument(L"VqSiatka.zpk") + L" " + testing::ModuleArgument(L"VqMissing.zpk"),
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunOstrel(c.arguments).exit_code, c.exit_code);
  }
}

// The program file carries an icon of its own, which its grid form shows too.
TEST(OstrelProgramTest, CarriesAnIconOfItsOwn) {
  const platform::FileIcons icons = platform::IconsOfFile(testing::OstrelProgram().string());
  EXPECT_GE(icons.count, 1u);
  EXPECT_FALSE(icons.first.empty());
  EXPECT_NE(icons.first, platform::SystemApplicationIconPixels());
}

}  // namespace
}  // namespace framework
