#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "setup/dialogs/host/win32/window_finder.h"
#include "tests/e2e/http_file_server.h"
#include "tests/e2e/native_setup.h"
#include "tests/e2e/setup_folder.h"
#include "tests/e2e/wine_program_settings.h"

namespace qex::e2e {
namespace {

constexpr char kMediaPackageCode[] = "{E2E0ED1A-2222-3333-4444-777777777777}";
constexpr char kPassword[] = "Media-Pass1";

// The stored form of a web media block's value, as the script compiler writes it: hexadecimal
// pairs, low digit first, each character combined with the low byte of its position.
std::string Scramble(const std::string& plain) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string pairs;
  for (unsigned char c : plain) {
    pairs.push_back(kDigits[c & 0x0F]);
    pairs.push_back(kDigits[c >> 4]);
  }
  for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = static_cast<char>(pairs[i] ^ (i & 0xFF));
  return pairs;
}

std::wstring WideOf(const std::string& ansi) {
  const int length =
      MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), length);
  return wide;
}

bool WriteFileWide(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
      written == bytes.size();
  CloseHandle(file);
  return ok;
}

std::string ReadFileWide(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parameters of "Install Files" into `target`, performed at once, stopping on a failure.
std::string InstallFilesParameters(const std::string& target) {
  return "  |\n  |\n  |" + target +
         "\n  |FALSE\n  |FALSE\n  |FALSE\n  |TRUE\n  |\n  |FALSE\n  |FALSE\n  |TRUE\n  |FALSE\n";
}

// A setup of cache mode 2 whose web media block "tools" comes from `url` and whose offline media
// lie in its data folder; it installs a file of each into <setup folder>target\.
std::string MediaSource(const std::string& url, const std::string& target) {
  return R"([product]
code = {E2E0ED1A-2222-3333-4444-555555555555}
title = E2E Media
package code = {E2E0ED1A-2222-3333-4444-777777777777}
cache mode = 2
language = English

[constants]
CACHESOURCES = TRUE

[web media]
|tools
|)" + Scramble(kPassword) +
         R"(

[media]
tools | app.txt | tools\bin\

[native]
|WEBFILES
|NEWHEADER
|tools\bin\app.txt
|
|tools\doc\read.txt
|doc
|OFFFILES
|NEWHEADER
|offline\off.txt
|

[statements]
Set Variable
  |NATIVE_ENGINE
  |TRUE
Set Variable
  |ALLUSERS
  |TRUE
Set Variable
  |ABORTONERROR
  |TRUE
Web Media Block
  |tools
  |)" + url +
         R"(
  |
Install Files
  media = tools\
  header = WEBFILES
)" + InstallFilesParameters(target) +
         R"(Install Files
  media = OFFLINE\
  header = OFFFILES
)" + InstallFilesParameters(target) +
         R"(Terminate with Exit Code
  |0
)";
}

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive_ = ReadFileBytes(QEX_E2E_MEDIA_ARCHIVE);
    ASSERT_NE(archive_, "<missing>");
    server_.Serve("/tools.7zip", archive_);
    RemoveTree(RemoveSlash(cache_));
  }
  void TearDown() override { RemoveTree(RemoveSlash(cache_)); }

  static std::string RemoveSlash(const std::string& folder) {
    return folder.substr(0, folder.size() - 1);
  }
  std::string Url(const std::string& query = "") const {
    return "http://127.0.0.1:" + std::to_string(server_.port()) + "/tools.7zip" + query;
  }
  size_t Gets() {
    const auto requests = server_.Requests();
    return static_cast<size_t>(std::count_if(
        requests.begin(), requests.end(), [](auto& line) { return line.rfind("GET ", 0) == 0; }));
  }
  // The setup folder with its offline media (data\offline\off.txt).
  void Prepare(SetupFolder& setup, const std::string& url) {
    setup.Pack(MediaSource(url, setup.path() + "target"));
    setup.AddResource("good.res");
    CreateDirectoryA((setup.path() + "data").c_str(), nullptr);
    CreateDirectoryA((setup.path() + "data\\offline").c_str(), nullptr);
    WriteFile(setup.path() + "data\\offline\\off.txt", "offline file\r\n");
  }
  void ExpectInstalled(SetupFolder& setup) {
    EXPECT_EQ(ReadFileBytes(setup.path() + "target\\app.txt"), "web app\r\n");
    EXPECT_EQ(ReadFileBytes(setup.path() + "target\\doc\\read.txt"), "read me\r\n");
    EXPECT_EQ(ReadFileBytes(setup.path() + "target\\off.txt"), "offline file\r\n");
  }

  HttpFileServer server_;
  std::string archive_;
  const std::string cache_ = CommonAppData() + kMediaPackageCode + "\\";
};

TEST_F(MediaTest, WebAndOfflineMediaAreFetchedIntoTheCacheOnceAndInstalledFromThere) {
  SetupFolder setup("e2e_media");
  Prepare(setup, Url());
  ASSERT_EQ(setup.Run(), 0u);
  EXPECT_EQ(Gets(), 1u);
  // Extracted into the cache, with the markers of both media folders; the download is gone.
  EXPECT_EQ(ReadFileBytes(cache_ + "tools\\bin\\app.txt"), "web app\r\n");
  EXPECT_EQ(ReadFileBytes(cache_ + "tools\\doc\\read.txt"), "read me\r\n");
  EXPECT_TRUE(Exists(cache_ + "tools\\" + kMediaPackageCode));
  EXPECT_TRUE(Exists(cache_ + "OFFLINE\\" + kMediaPackageCode));
  EXPECT_FALSE(Exists(cache_ + "tools.7zip"));
  // The offline media were copied: the setup's own stay.
  EXPECT_EQ(ReadFileBytes(cache_ + "offline\\off.txt"), "offline file\r\n");
  EXPECT_EQ(ReadFileBytes(setup.path() + "data\\offline\\off.txt"), "offline file\r\n");
  ExpectInstalled(setup);

  // A second run finds the markers and fetches nothing.
  RemoveTree(setup.path() + "target");
  ASSERT_EQ(setup.Run(), 0u);
  EXPECT_EQ(Gets(), 1u);
  ExpectInstalled(setup);
}

// The text of the radio button checked on a form; empty when none is.
std::string CheckedRadio(HWND form) {
  for (HWND item = GetWindow(form, GW_CHILD); item != nullptr;
       item = GetWindow(item, GW_HWNDNEXT)) {
    char class_name[32] = {};
    GetClassNameA(item, class_name, sizeof class_name);
    const LONG_PTR style = GetWindowLongPtrA(item, GWL_STYLE) & BS_TYPEMASK;
    if (lstrcmpiA(class_name, "Button") != 0 || style != BS_AUTORADIOBUTTON) continue;
    DWORD_PTR checked = 0;
    if (!SendMessageTimeoutA(item, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &checked) ||
        checked != BST_CHECKED) {
      continue;
    }
    char text[256] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(item, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 5000, &length);
    return text;
  }
  return "";
}

// Each retry form is shown after its failure, starts at its default choice and goes on when its
// button is clicked: the proxy form after a download through the HTTP client (the URL monikers
// switched off), the download form after one through the URL monikers, and the extraction form
// after a damaged copy of the archive beside the setup, whose answer "download a fresh copy"
// leads to the download form again, still at Resume.
TEST_F(MediaTest, EachRetryFormIsAnsweredByItsButtonAndTheRunGoesOn) {
  constexpr char kResume[] = "Try to &resume the broken download?";
  constexpr char kFreshCopy[] = "&Download a fresh copy of the installation data.";
  struct Form {
    const char* caption;
    const char* checked;  // the radio button checked when it shows; "" for none
    int button;
  };
  struct Case {
    const char* program;
    bool url_monikers;
    bool damaged_local_copy;
    std::vector<Form> forms;
  };
  const Case cases[] = {
      {"mediaproxy", false, false, {{"Retry Download?", "", IDYES}}},
      {"mediadownload", true, false, {{"Retry Download?", kResume, IDOK}}},
      {"mediaextract",
       true,
       true,
       {{"Retry Extraction?", kFreshCopy, IDOK}, {"Retry Download?", kResume, IDOK}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    RemoveTree(RemoveSlash(cache_));
    SetupFolder setup("e2e_media_forms", c.program);
    // A download of its own address, cut half way the first time.
    Prepare(setup, Url(std::string("?drop-") + c.program));
    if (c.damaged_local_copy) {
      WriteFile(setup.path() + "tools.7zip", archive_.substr(0, archive_.size() / 2));
    }
    std::optional<WineProgramSettings> without_monikers;
    if (!c.url_monikers) without_monikers.emplace(c.program, WineLibraryOff("urlmon"));
    const size_t gets_before = Gets();
    void* process = setup.Start("", false);
    const DWORD id = GetProcessId(static_cast<HANDLE>(process));
    for (const Form& form : c.forms) {
      SCOPED_TRACE(form.caption);
      HWND window = nullptr;
      for (int poll = 0; poll < 1200 && window == nullptr; ++poll) {
        window = FindVisibleProcessWindow(id, "#32770", form.caption);
        if (window == nullptr) Sleep(50);
      }
      ASSERT_NE(window, nullptr) << "no retry form";
      EXPECT_EQ(CheckedRadio(window), form.checked);
      PostMessageA(GetDlgItem(window, form.button), BM_CLICK, 0, 0);
      // The form goes before the next one of the same caption is looked for.
      for (int poll = 0; poll < 1200 && IsWindow(window); ++poll) Sleep(50);
      ASSERT_FALSE(IsWindow(window)) << "the form stayed";
    }
    ASSERT_EQ(SetupFolder::Wait(process), 0u);
    EXPECT_GE(Gets() - gets_before, 2u);
    ExpectInstalled(setup);
  }
}

TEST_F(MediaTest, ASilentRunGivesUpOnACutDownloadWithoutWaiting) {
  SetupFolder setup("e2e_media_silent");
  Prepare(setup, Url("?drop"));
  const DWORD started = GetTickCount();
  setup.Run();
  EXPECT_LT(GetTickCount() - started, 60000u);
  const auto lines = setup.LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Installation media: Unable to download installation data from the web"),
            lines.end());
  EXPECT_FALSE(Exists(setup.path() + "target\\app.txt"));
  EXPECT_FALSE(Exists(cache_ + "tools\\" + kMediaPackageCode));
}

constexpr char kPlugInPackageCode[] = "{E2E0ED1A-2222-3333-4444-888888888888}";
constexpr char kPlugInTitle[] = "E2E Plug-in Media";
constexpr char kUninstallKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\E2E Plug-in Media";

// A setup of `cache_mode` whose plug-in statement "Greet" runs the test plug-in from the media
// folder `media` (after selecting the web media block "plugins" from `url` when one is given),
// then ends with an exit code made of what the library wrote into the variables.
std::string PlugInMediaSource(int cache_mode, const std::string& media, const std::string& url) {
  std::string source = R"([product]
code = {E2E0ED1A-2222-3333-4444-555555555556}
title = )" + std::string(kPlugInTitle) +
                       R"(
package code = )" + kPlugInPackageCode +
                       R"(
cache mode = )" + std::to_string(cache_mode) +
                       R"(
language = English

[web media]
|plugins
|)" + Scramble(kPassword) +
                       R"(

[plug-ins]
Greet

[statements]
Set Variable
  |ALLUSERS
  |TRUE
Set Variable
  |ABORTONERROR
  |TRUE
)";
  if (!url.empty()) source += "Web Media Block\n  |plugins\n  |" + url + "\n  |\n";
  return source + "Greet\n  media = " + media + R"(
  |CODE=5
  |sample.dll
Terminate with Exit Code
  |$PLUGIN_BITS$$CODE$
)";
}

std::string PlugInLibraryBytes() {
  return ReadFileBytes(std::string(QEX_E2E_RESOURCES) + "\\plugin\\sample.dll");
}

// The exit code of the test plug-in's run with CODE=5: its bitness, then 5.
unsigned long PlugInExitCode() { return sizeof(void*) == 8 ? 645u : 325u; }

bool LogHas(const SetupFolder& setup, const std::string& text) {
  const auto lines = setup.LogLines();
  return std::any_of(lines.begin(), lines.end(), [&text](const std::string& line) {
    return line.find(text) != std::string::npos;
  });
}

// The installed product's uninstall command (UninstallString under the product's title).
bool RegisterUninstallCommand(const std::string& command) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const bool set = RegSetValueExA(key, "UninstallString", 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(command.c_str()),
                                  static_cast<DWORD>(command.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return set;
}

class PlugInMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = PlugInLibraryBytes();
    ASSERT_NE(library_, "<missing>");
    RemoveTree(cache_);
  }
  void TearDown() override {
    RemoveTree(cache_);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  }

  // A setup of `cache_mode` whose plug-in lies in its offline media (data\offline\).
  void PackWithOfflineLibrary(SetupFolder& setup, int cache_mode) {
    setup.Pack(PlugInMediaSource(cache_mode, "OFFLINE\\", ""));
    setup.AddResource("good.res");
    CreateDirectoryA((setup.path() + "data").c_str(), nullptr);
    CreateDirectoryA((setup.path() + "data\\offline").c_str(), nullptr);
    WriteFile(setup.path() + "data\\offline\\sample.dll", library_);
  }

  std::string library_;
  const std::string cache_ = CommonAppData() + kPlugInPackageCode;
};

// A plug-in other than the installer's runs with redirection as it is, with the package's view.
TEST_F(PlugInMediaTest, OfflineMediaBesideTheSetupRunInTheirCallFrame) {
  SetupFolder setup("e2e_plugin_offline");
  PackWithOfflineLibrary(setup, 0);
  EXPECT_EQ(setup.Run(), PlugInExitCode());
  EXPECT_TRUE(LogHas(
      setup, "OFFLINE\\sample.dll: file-system redirection unchanged, package registry view"));
}

TEST_F(PlugInMediaTest, WebMediaAreFetchedIntoTheCacheFirst) {
  HttpFileServer server;
  server.Serve("/plugins.7zip", ReadFileBytes(std::string(QEX_E2E_RESOURCES) + "\\plugins.7zip"));
  SetupFolder setup("e2e_plugin_web");
  setup.Pack(PlugInMediaSource(
      2, "plugins\\", "http://127.0.0.1:" + std::to_string(server.port()) + "/plugins.7zip"));
  setup.AddResource("good.res");
  EXPECT_EQ(setup.Run(), PlugInExitCode());
  EXPECT_EQ(ReadFileBytes(cache_ + "\\plugins\\sample.dll"), library_);
  EXPECT_TRUE(LogHas(setup, "plugins\\sample.dll: file-system redirection unchanged"));
}

TEST_F(PlugInMediaTest, CacheMode3TakesTheLibraryFromTheInstalledProductsFolder) {
  SetupFolder setup("e2e_plugin_installed");
  setup.Pack(PlugInMediaSource(3, "OFFLINE\\", ""));
  setup.AddResource("good.res");
  // Not beside the setup: only in the folder of the installed product's uninstall command.
  const std::string installed = setup.path() + "installed\\";
  CreateDirectoryA(installed.c_str(), nullptr);
  CreateDirectoryA((installed + "OFFLINE").c_str(), nullptr);
  WriteFile(installed + "OFFLINE\\sample.dll", library_);
  ASSERT_TRUE(RegisterUninstallCommand("\"" + installed + "setup.exe\" /remove"));
  EXPECT_EQ(setup.Run(), PlugInExitCode());
  EXPECT_TRUE(LogHas(setup, "Plug-in media looked for in " + installed));
}

// A second instance of a setup of cache mode 3, run from its media: instance.dat gives the run a
// product code of its own. The installed product's folder (the first instance's) holds a library
// of media folder A\, the setup's own media one of B\. The media marker, named by the script's
// own product code, keeps the run on its own media: the statement of A\ finds no library there
// and is skipped (a silent run asks for no other folder), the one of B\ runs the library of the
// setup's media. Taken for the first instance's folder, the run would call A\ there and miss B\.
TEST_F(PlugInMediaTest, CacheMode3SecondInstanceKeepsItsMediaByTheMarker) {
  SetupFolder setup("e2e_plugin_instance");
  setup.Pack(R"([product]
code = {E2E0ED1A-2222-3333-4444-555555555556}
title = )" + std::string(kPlugInTitle) +
             R"(
package code = )" +
             kPlugInPackageCode +
             R"(
cache mode = 3
language = English

[plug-ins]
Greet

[statements]
Set Variable
  |ALLUSERS
  |TRUE
Set Variable
  |ABORTONERROR
  |FALSE
Greet
  media = A\
  |CODE=1
  |sample.dll
Greet
  media = B\
  |CODE=2
  |sample.dll
Terminate with Exit Code
  |$CODE$
)");
  setup.AddResource("good.res");
  WriteFile(setup.path() + "instance.dat",
            std::string("{E2E0ED1A-0000-0000-0000-000000000002}\r\n"
                        "{E2E0ED1A-0000-0000-0000-000000000003}\r\n") +
                kPlugInTitle + "\r\n");
  const std::string data = setup.path() + "data\\";
  for (const std::string& folder : {data, data + "B"}) CreateDirectoryA(folder.c_str(), nullptr);
  WriteFile(data + "{E2E0ED1A-2222-3333-4444-555555555556}", "");
  WriteFile(data + "B\\sample.dll", library_);
  const std::string first = setup.path() + "first\\";
  for (const std::string& folder : {first, first + "A"}) CreateDirectoryA(folder.c_str(), nullptr);
  WriteFile(first + "A\\sample.dll", library_);
  ASSERT_TRUE(RegisterUninstallCommand("\"" + first + "setup.exe\" REMOVE=TRUE"));
  EXPECT_EQ(setup.Run(), 2u);
  EXPECT_FALSE(LogHas(setup, "Plug-in media looked for in " + first));
}

constexpr char kWidePackageCode[] = "{E2E0ED1A-2222-3333-4444-999999999999}";

// A setup of cache mode 2 whose script is written in code page 1251. Its offline media hold
// folders and files named in Cyrillic; its web media block "cyr" (the archive cyr.7zip beside the
// setup) holds Папка\файл.txt, which the media table lists in two media folders. Each plug-in
// statement fetches its media first (the one of "cyr\" finds no library there and is skipped);
// after ALLUSERS changes, the last one moves the installer cache and runs the library from there.
std::string WideMediaSource() {
  // Папка\файл.txt in code page 1251.
  const std::string listed = "\xCF\xE0\xEF\xEA\xE0\\\xF4\xE0\xE9\xEB.txt";
  return R"([product]
code = {E2E0ED1A-2222-3333-4444-555555555557}
title = E2E Wide Media
package code = )" +
         std::string(kWidePackageCode) +
         R"(
cache mode = 2
code page = 1251
language = English

[web media]
|cyr
|)" + Scramble(kPassword) +
         R"(

[media]
cyr | )" +
         listed + R"( | cyr\one\
cyr | )" +
         listed + R"( | cyr\two\

[plug-ins]
Greet

[statements]
Set Variable
  |ALLUSERS
  |TRUE
Greet
  media = OFFLINE\
  |CODE=5
  |sample.dll
Web Media Block
  |cyr
  |http://127.0.0.1:9/cyr.7zip
  |
Greet
  media = cyr\
  |CODE=6
  |sample.dll
Set Variable
  |ALLUSERS
  |FALSE
Greet
  media = OFFLINE\
  |CODE=7
  |sample.dll
Terminate with Exit Code
  |$CODE$
)";
}

std::string UserAppData() {
  char folder[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", folder, MAX_PATH);
  return std::string(folder, length) + "\\";
}

// Media named outside the ANSI code page (Cyrillic on a Western system) reach the installer cache
// under their own names, byte for byte: offline media, a file the media table lists in two media
// folders, and all of it again after the cache moved with ALLUSERS.
TEST_F(PlugInMediaTest, MediaWithCyrillicNamesAreFetchedAndMovedWithTheCache) {
  const std::string common = CommonAppData() + kWidePackageCode;
  const std::string user = UserAppData() + kWidePackageCode;
  RemoveTree(common);
  RemoveTree(user);
  SetupFolder setup("e2e_wide_media");
  setup.Pack(WideMediaSource());
  setup.AddResource("good.res");
  CreateDirectoryA((setup.path() + "data").c_str(), nullptr);
  CreateDirectoryA((setup.path() + "data\\offline").c_str(), nullptr);
  WriteFile(setup.path() + "data\\offline\\sample.dll", library_);
  ASSERT_TRUE(CopyFileA(QEX_E2E_WIDE_MEDIA_ARCHIVE, (setup.path() + "cyr.7zip").c_str(), FALSE));
  const std::wstring offline = WideOf(setup.path() + "data\\offline\\");
  const std::wstring folder = L"\x041F\x0430\x043F\x043A\x0430";  // Папка
  const std::wstring file = L"\x0444\x0430\x0439\x043B.txt";      // файл.txt
  const std::string bytes =
      std::string("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n\0\xFF", 16);
  ASSERT_TRUE(CreateDirectoryW((offline + folder).c_str(), nullptr));
  ASSERT_TRUE(WriteFileWide(offline + folder + L"\\" + file, bytes));
  ASSERT_TRUE(WriteFileWide(offline + file, "top"));

  // The last call ran the library from the cache where ALLUSERS FALSE puts it.
  EXPECT_EQ(setup.Run(), 7u);
  const std::wstring cached = WideOf(user + "\\");
  EXPECT_EQ(ReadFileWide(cached + L"offline\\" + folder + L"\\" + file), bytes);
  EXPECT_EQ(ReadFileWide(cached + L"offline\\" + file), "top");
  EXPECT_EQ(ReadFileBytes(user + "\\offline\\sample.dll"), library_);
  for (const wchar_t* media : {L"cyr\\one\\", L"cyr\\two\\"}) {
    EXPECT_EQ(ReadFileWide(cached + media + file), "web media\r\n");
  }
  EXPECT_TRUE(Exists(user + "\\cyr\\" + kWidePackageCode));
  // Nothing stayed in the cache of ALLUSERS TRUE.
  EXPECT_FALSE(Exists(common + "\\offline"));
  EXPECT_FALSE(Exists(common + "\\cyr"));
  RemoveTree(common);
  RemoveTree(user);
}

}  // namespace
}  // namespace qex::e2e
