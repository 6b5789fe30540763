// ostrel.exe loads the project's settings module, which edits the add-on's settings document in
// the Wine prefix through the program's XML dataset; the saved bytes are compared.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "framework/addon/app_settings.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_shell_folders.h"
#include "platform/win32/win32_wide_files.h"

namespace framework {
namespace {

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

std::filesystem::path ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path();
}

std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string WithLineFeeds(std::string text) {
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

// Runs ostrel.exe with the arguments and returns its exit code.
DWORD RunOstrel(const std::wstring& arguments) {
  const std::filesystem::path program =
      ProgramFolder().parent_path() / "framework" / "ostrel" / "ostrel.exe";
  std::wstring command = L"\"" + program.wstring() + L"\" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "ostrel.exe did not start: " << GetLastError();
    return 0xFFFFFFFF;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 0xFFFFFFFF;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exit_code;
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

  std::filesystem::path file_;
  std::optional<std::string> original_;
};

TEST_F(SettingsDocumentTest, TheSettingsModuleEditsTheDocumentThroughTheProgram) {
  const std::wstring module = L"\"" + (ProgramFolder() / "VqUstawienia.zpk").wstring() + L"\"";
  const std::string broken = std::string(kDeclaration) + "\n<USTAWIENIA><USTAWIENIE Folder=\"";
  struct Case {
    const char* name;
    std::optional<std::string> before;
    std::string after;
  };
  const Case cases[] = {
      {"Polish letters in Windows-1250 are read, kept and written",
       Settings(kFolder1250, "False", kReason1250),
       Settings(kFolder1250, "True", kTestServerReason1250)},
      {"a document that does not load is never saved over", broken, broken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file_, *c.before);
    EXPECT_EQ(RunOstrel(module), 0u);
    EXPECT_EQ(WithLineFeeds(ReadBytes(file_).value_or("(missing)")), c.after);
  }
}

TEST_F(SettingsDocumentTest, AModuleThatDoesNotLoadEndsTheProgramWithTwo) {
  EXPECT_EQ(RunOstrel(L"VqMissing.zpk"), 2u);
}

}  // namespace
}  // namespace framework
