// wizard_driver <screenshot folder> <setup program> [arguments...]
// Starts the setup program with the arguments, clicks through the demo wizard (welcome, Aero
// controls, browsing controls, licence read to its end, registration, destination folder,
// finish), saves a screenshot of each page in the folder and exits with the setup's exit code.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "setup/dialogs/host/win32/window_screenshot.h"
#include "tools/wizard_driver/png_writer.h"
#include "tools/wizard_driver/wizard_clicks.h"

namespace qex::wizard {
namespace {

// The ampersand belongs to the button's window text, which PageButton matches, so it must stay.
constexpr char kNext[] = "&Next >";

std::string Quoted(const std::string& argument) {
  // An empty argument gets quotes too, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  return "\"" + argument + "\"";
}

std::string PageCaption(const char* page) { return std::string(page) + " - Kestrova Wizard"; }

// The result serves Main as its exit code; Driver uses only the message.
int Fail(const std::string& message) {
  std::fprintf(stderr, "wizard_driver: %s\n", message.c_str());
  return 1;
}

// Walks the pages in a fixed order, each step handing the window it found to the next click. The
// process handle is borrowed: Main closes it after the run. The handle serves the wait for the
// exit, the id the search for windows.
class Driver {
 public:
  Driver(std::string folder, HANDLE setup)
      : folder_(std::move(folder)), setup_(setup), setup_id_(GetProcessId(setup)) {}

  // Runs the wizard to its end; false (with a message) when a page does not come.
  bool Run() {
    HWND page = WaitForPage(setup_id_, PageCaption("Welcome"));
    // Each Shown check ends the run before a null page could reach the next click.
    if (!Shown(page, "Welcome", "1_welcome")) return false;
    page = ClickAndWaitFor(setup_id_, page, kNext, PageCaption("Aero Controls"));
    if (!Shown(page, "Aero Controls", "2_aero")) return false;
    page = ClickAndWaitFor(setup_id_, page, kNext, PageCaption("Browsing Controls"));
    if (!Shown(page, "Browsing Controls", "3_browse")) return false;
    page = ClickAndWaitFor(setup_id_, page, kNext, PageCaption("Licence Agreement"));
    if (!Shown(page, "Licence Agreement", "4_licence")) return false;
    // Next opens once the licence is scrolled to its end.
    SendMessageA(PageEdit(page), WM_VSCROLL, SB_BOTTOM, 0);
    // SendMessageA returns only once the scroll is handled, so this picture comes after it.
    Save(page, "5_licence_read");
    page = ClickAndWaitFor(setup_id_, page, kNext, PageCaption("Registration"));
    if (!Shown(page, "Registration", "6_registration")) return false;
    page = ClickAndWaitFor(setup_id_, page, kNext, PageCaption("Destination Folder"));
    if (!Shown(page, "Destination Folder", "7_destination")) return false;
    page = ClickAndWaitFor(setup_id_, page, kNext, PageCaption("Finished"));
    if (!Shown(page, "Finished", "8_finish")) return false;
    // No page follows the last one, so the wait is for the process itself.
    if (!ClickUntilExit(setup_, page, "&Finish")) {
      Fail("the setup did not end after Finish");
      return false;
    }
    return true;
  }

 private:
  bool Shown(HWND page, const char* caption, const char* name) {
    if (page == nullptr) {
      Fail(std::string("the page \"") + caption + "\" did not show");
      return false;
    }
    Save(page, name);
    return true;
  }

  // A picture that cannot be written is reported, but the run goes on and its result stays the
  // same.
  void Save(HWND page, const char* name) {
    const std::string file = folder_ + name + ".png";
    const std::string png = EncodePng(CaptureWindow(page));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (out) {
      std::printf("%s\n", file.c_str());
    } else {
      Fail("cannot write " + file);
    }
  }

  std::string folder_;
  HANDLE setup_;
  DWORD setup_id_;
};

int Main(int argc, char** argv) {
  if (argc < 3 || argv[1][0] == '\0') {
    return Fail("usage: wizard_driver <screenshot folder> <setup program> [arguments...]");
  }
  std::string folder = argv[1];
  if (folder.back() != '\\') folder += '\\';
  // Makes the last folder level only, so the parent must exist; a folder already there is kept.
  CreateDirectoryA(folder.c_str(), nullptr);
  // CreateProcessA gets no separate program name and takes it from the start of this line, so a
  // path with spaces needs its quotes.
  std::string command = Quoted(argv[2]);
  for (int i = 3; i < argc; ++i) command += " " + Quoted(argv[i]);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return Fail("cannot start " + command);
  }
  CloseHandle(process.hThread);
  // Stays 1 when the wizard is not driven to its end.
  DWORD code = 1;
  {
    // The inner block makes the guard go before CloseHandle below: its destructor still waits on
    // the handle and ends a setup left running by a failed run.
    ProcessGuard guard(process.hProcess);
    // The code is read only after Run has waited for the process; a running one would give
    // STILL_ACTIVE (259).
    if (Driver(folder, process.hProcess).Run()) GetExitCodeProcess(process.hProcess, &code);
  }
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace
}  // namespace qex::wizard

int main(int argc, char** argv) { return qex::wizard::Main(argc, argv); }
