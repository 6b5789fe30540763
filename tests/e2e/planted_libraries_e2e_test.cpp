// Libraries left beside the setup program under the names of system libraries, as anyone can
// leave them in a downloads folder: a setup run, silent or with its wizard, takes none of them.
// Each is a copy of planted.dll (tests/planted_library/), which leaves "<its name>.loaded" beside
// itself when a process loads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/native_setup.h"
#include "tests/e2e/setup_folder.h"
#include "tools/wizard_driver/wizard_clicks.h"

namespace qex::e2e {
namespace {

// The libraries the program loads by name when it needs them (lazy_library.h, call_library.h),
// and those the system loads by name on its behalf meanwhile: for the installer, the archive
// and WinINet, its activation contexts, the window manager and the taskbar. Not planted:
// shcore.dll, which the system's own libraries load while the loader resolves the program's
// imports, before any of its code runs (Windows keeps it among its known libraries).
constexpr const char* kLoadedByName[] = {
    "bcrypt.dll",     "cabinet.dll", "combase.dll",  "comctl32.dll",      "crypt32.dll",
    "dbghelp.dll",    "dwmapi.dll",  "imagehlp.dll", "explorerframe.dll", "imm32.dll",
    "kernelbase.dll", "mpr.dll",     "msi.dll",      "mspatcha.dll",      "odbccp32.dll",
    "riched20.dll",   "rpcrt4.dll",  "sechost.dll",  "shfolder.dll",      "shlwapi.dll",
    "srclient.dll",   "sxs.dll",     "ucrtbase.dll", "urlmon.dll",        "uxtheme.dll",
    "version.dll",    "win32u.dll",  "wininet.dll",  "winmm.dll",         "wintrust.dll",
    "ws2_32.dll",     "zlib1.dll",
};

// A setup whose script only sets its exit code (7).
constexpr const char* kExitCodeOnlyScript = R"([product]
code = {11111111-2222-3333-4444-555555555555}
title = E2E Planted
package code = {AAAAAAAA-2222-3333-4444-666666666666}
version = 1.0
language = English

[statements]
Terminate with Exit Code
  |7
)";

// What the program may import: libraries every system it runs on keeps among its known
// libraries, which the loader takes from the system folder only. The loader resolves the imports
// before any of the program's code runs, so an import of any other library would be taken from
// the program's folder first.
const std::set<std::string> kKnownLibraries = {"advapi32.dll", "gdi32.dll", "kernel32.dll",
                                               "msvcrt.dll",   "ole32.dll", "oleaut32.dll",
                                               "shell32.dll",  "user32.dll"};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The libraries a program imports, from its import table.
std::vector<std::string> ImportedLibraries(const std::string& program) {
  std::vector<std::string> names;
  HMODULE image = LoadLibraryExA(program.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (image == nullptr) return names;
  const auto* base = reinterpret_cast<const BYTE*>(image);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* entry =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       imports.VirtualAddress != 0 && entry->Name != 0; ++entry) {
    names.push_back(Lower(reinterpret_cast<const char*>(base + entry->Name)));
  }
  FreeLibrary(image);
  return names;
}

// The own folder of this test program, where planted.dll was copied.
std::string OwnFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string own(path, length);
  return own.substr(0, own.find_last_of('\\') + 1);
}

// The file names (lower case) of the libraries a process started for this thread to debug loads
// until it ends, and its exit code.
struct LibrariesOfARun {
  std::set<std::string> loaded;
  DWORD exit_code = STILL_ACTIVE;
};

std::string FileNameOf(HANDLE file) {
  char path[MAX_PATH];
  const DWORD length = GetFinalPathNameByHandleA(file, path, MAX_PATH, FILE_NAME_NORMALIZED);
  if (length == 0 || length >= MAX_PATH) return {};
  const std::string full(path, length);
  return Lower(full.substr(full.find_last_of('\\') + 1));
}

LibrariesOfARun DebugUntilExit(HANDLE process) {
  LibrariesOfARun run;
  DEBUG_EVENT event{};
  while (WaitForDebugEvent(&event, 60000)) {
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile != nullptr)
          CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile != nullptr) {
          run.loaded.insert(FileNameOf(event.u.LoadDll.hFile));
          CloseHandle(event.u.LoadDll.hFile);
        }
        break;
      case EXCEPTION_DEBUG_EVENT:
        // The loader's breakpoint is passed over; every other exception is the program's own.
        if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
          status = DBG_EXCEPTION_NOT_HANDLED;
        }
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        run.exit_code = event.u.ExitProcess.dwExitCode;
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
        CloseHandle(process);
        return run;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
  }
  CloseHandle(process);
  return run;
}

class PlantedLibrariesTest : public ::testing::Test {
 protected:
  // Plants a copy of planted.dll under each name beside setup.exe, which runs in that folder.
  void Plant(const SetupFolder& setup) {
    std::set<std::string> names(std::begin(kLoadedByName), std::end(kLoadedByName));
    for (const std::string& name : ImportedLibraries(setup.path() + "setup.exe")) {
      names.insert(name);
    }
    for (const std::string& name : names) {
      ASSERT_TRUE(
          CopyFileA((OwnFolder() + "planted.dll").c_str(), (setup.path() + name).c_str(), FALSE))
          << name;
      planted_.push_back(name);
    }
  }

  // The planted libraries a process loaded.
  std::vector<std::string> Loaded(const SetupFolder& setup) const {
    std::vector<std::string> loaded;
    for (const std::string& name : planted_) {
      if (Exists(setup.path() + name + ".loaded")) loaded.push_back(name);
    }
    return loaded;
  }

  std::vector<std::string> planted_;
};

TEST_F(PlantedLibrariesTest, TheProgramImportsOnlyKnownLibraries) {
  const std::vector<std::string> imported = ImportedLibraries(OwnFolder() + QEX_STUB_EXE);
  ASSERT_FALSE(imported.empty());
  for (const std::string& name : imported) {
    EXPECT_TRUE(kKnownLibraries.contains(name)) << name;
  }
}

TEST_F(PlantedLibrariesTest, ASilentRunLoadsNoneOfThem) {
  SetupFolder setup("e2e_planted_silent");
  setup.Pack(kExitCodeOnlyScript);
  setup.AddResource("good.res");
  Plant(setup);
  EXPECT_EQ(setup.Run(), 7u);
  EXPECT_EQ(Loaded(setup), std::vector<std::string>{});
}

// A silent run whose script only sets its exit code loads a library only when it first needs
// it: it shows no window and reads no folder the system answers through a library of its own,
// nor GLASS; none of these load. The archive library extracts its resources.
TEST(SilentRunLibrariesTest, ASilentExitCodeRunLoadsNoLibraryItDoesNotUse) {
  SetupFolder setup("e2e_silent_libraries");
  setup.Pack(kExitCodeOnlyScript);
  setup.AddResource("good.res");
  const LibrariesOfARun run = DebugUntilExit(setup.Start("", true, DEBUG_ONLY_THIS_PROCESS));
  EXPECT_EQ(run.exit_code, 7u);
  // The listing sees the program's libraries at all.
  EXPECT_TRUE(run.loaded.contains("kernel32.dll"));
  EXPECT_TRUE(run.loaded.contains("qex.lib"));
  const char* const kUnused[] = {
      "comctl32.dll", "uxtheme.dll", "dwmapi.dll",  "riched20.dll", "winmm.dll",
      "shfolder.dll", "msi.dll",     "wininet.dll", "urlmon.dll",
  };
  for (const char* name : kUnused) EXPECT_FALSE(run.loaded.contains(name)) << name;
}

TEST_F(PlantedLibrariesTest, ARunWithItsWizardLoadsNoneOfThem) {
  SetupFolder setup("e2e_planted_wizard");
  setup.Pack(R"([product]
code = {22222222-2222-3333-4444-555555555555}
title = Demo Product
package code = {BBBBBBBB-2222-3333-4444-666666666666}
version = 1.0
language = English

[statements]
Set Variable
  |GREETING
  |Welcome
Wizard Loop
Display Dialog
  |welcome
  |
  |
  |
Display Dialog
  |licence
  |
  |
  |
End
Terminate with Exit Code
  |9
)");
  setup.AddResource("wizard.res");
  Plant(setup);
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  const DWORD setup_id = GetProcessId(process);
  HWND welcome = wizard::WaitForPage(setup_id, "Welcome - Kestrova Wizard");
  ASSERT_NE(welcome, nullptr);
  HWND licence =
      wizard::ClickAndWaitFor(setup_id, welcome, "&Next >", "Licence Agreement - Kestrova Wizard");
  ASSERT_NE(licence, nullptr);
  SendMessageA(wizard::PageEdit(licence), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_TRUE(wizard::ClickUntilExit(process, licence, "&Next >"));
  EXPECT_EQ(SetupFolder::Wait(process), 9u);
  EXPECT_EQ(Loaded(setup), std::vector<std::string>{});
}

}  // namespace
}  // namespace qex::e2e
